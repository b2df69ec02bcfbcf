/*
 * Compares and merges line-based text files without going through the store. Differences are
 * worked out here from a table of common lines, while merging is handed to the system's diff3 in a
 * child process. Both read their inputs through ReadLines first, so an input it refuses ends the
 * work before an output file is created. A merge into a file goes through a temporary neighbour,
 * which replaces the output only after diff3 exits with 0 or 1.
 */
#include "cli/PlainTextFiles.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cli/Cli.h"
#include "cli/Console.h"
#include "src/XTexts/FitBoxesFile.h"

namespace fs = std::filesystem;

namespace {

// A missing path counts as an empty file, so an added or removed file compares as all additions or
// all removals. Anything present that is not a regular file is refused before opening, since
// opening a FIFO could block.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    std::error_code error;
    if (path == "/dev/null" || !fs::exists(path, error))
        return true;
    if (!fs::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // Files with CRLF and with LF line ends then compare equal line by line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return !in.bad();
}

// Runs diff3 -m with its standard output into the file out (-1: ours). The
// exit status of diff3, or -1 when it could not be run.
int RunDiff3Merge(const std::string& ours, const std::string& base, const std::string& theirs,
                  int out) {
    // Flushed first so that text already printed comes before what diff3 writes to the same
    // stdout.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (out >= 0)
            dup2(out, STDOUT_FILENO);
        // diff3 wants mine, older, yours, so the base goes in the middle.
        execlp("diff3", "diff3", "-m", ours.c_str(), base.c_str(), theirs.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    int code = WEXITSTATUS(status);
    return code == 127 ? -1 : code;
}

}  // namespace

bool IsPlainTextFile(const std::string& name) {
    return fs::path(name).filename() == std::string(FIT_BOXES_BASE) + ".ini";
}

// Longest common subsequence: the files are a few boxes long.
std::string DiffPlainText(const std::string& oldPath, const std::string& newPath,
                          std::vector<std::string>& lines) {
    std::vector<std::string> before, after;
    if (!ReadLines(oldPath, before))
        return oldPath + ": cannot be read";
    if (!ReadLines(newPath, after))
        return newPath + ": cannot be read";
    size_t n = before.size(), m = after.size();
    // common[i][j] is the number of lines that the tails from before[i] and after[j] share in
    // order. The extra row and column of zeros stand for an empty tail, which is why the table is
    // filled from the end.
    std::vector<std::vector<uint32_t>> common(n + 1, std::vector<uint32_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;)
            common[i][j] = before[i] == after[j] ? common[i + 1][j + 1] + 1
                                                 : std::max(common[i + 1][j], common[i][j + 1]);
    }
    size_t i = 0, j = 0;
    // A tie removes first, so a changed line shows as - and then +. With before A, B and after B,
    // C: common[1][0] is 1 and common[0][1] is 0, so - A comes out, B is passed over and + C
    // follows.
    while (i < n || j < m) {
        if (i < n && j < m && before[i] == after[j]) {
            i++, j++;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            lines.push_back("- " + before[i++]);
        } else {
            lines.push_back("+ " + after[j++]);
        }
    }
    return "";
}

int MergePlainText(const std::string& base, const std::string& ours, const std::string& theirs,
                   const std::string& output, const std::string& name) {
    for (const std::string& path : {base, ours, theirs}) {
        std::vector<std::string> lines;
        if (!ReadLines(path, lines)) {
            ReportUnusable(path + ": cannot be read");
            return CLI_UNUSABLE;
        }
    }
    // The result is written beside the output and put in its place whole.
    std::string written = output.empty() ? "" : output + ".merging";
    int out = -1;
    if (!written.empty()) {
        out = open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) {
            ReportUnusable(output + ": could not be written");
            return CLI_UNUSABLE;
        }
    }
    int code = RunDiff3Merge(ours, base, theirs, out);
    std::error_code error;
    if (out >= 0) {
        bool closed = close(out) == 0;
        // Status 1 still means a complete result, with conflict markers. After other statuses the
        // temporary is removed and the output stays as it was.
        if (closed && (code == 0 || code == 1)) {
            if (fs::exists(output, error))  // the replaced file keeps its permission bits
                fs::permissions(written, fs::status(output, error).permissions(), error);
            fs::rename(written, output, error);
        } else
            fs::remove(written, error);
    }
    if (code != 0 && code != 1) {
        ReportUnusable(code < 0 ? "diff3 could not be started"
                                : ToTerminal(name) + ": diff3 could not merge it");
        return CLI_UNUSABLE;
    }
    if (error) {
        ReportUnusable(output + ": could not be written");
        return CLI_UNUSABLE;
    }
    if (code == 1) {
        std::fprintf(stderr,
                     "scrivane-cli: %s: both sides changed the same lines; the result holds "
                     "both between conflict markers\n",
                     ToTerminal(name).c_str());
        return CLI_PROBLEMS;
    }
    return CLI_OK;
}

// Reading a settings-sized file line by line through the read window, and
// writing one through the temporary-file replacement.
#include "PC/File/FileIO.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// 200,000 CR LF lines of about 60 bytes: one language file of a big project.
std::string SampleText() {
    std::string text;
    for (int i = 0; i < 200000; i++)
        text += "String,12=TEXT_ID_" + std::to_string(i) + " with some translated words\r\n";
    return text;
}

// The process id keeps two runs at the same time apart. Both benchmarks of one process share the
// path, so each removes the file when it ends.
std::string SamplePath() {
    return (std::filesystem::temp_directory_path() / ("fileio-bench-" + std::to_string(getpid())))
        .string();
}

void BM_ReadLine(benchmark::State& state) {
    std::string text = SampleText();
    std::string path = SamplePath();
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    // The file is written once, before the timing; each round opens it anew, so the open counts
    // along with the reading.
    for (auto _ : state) {
        RFile file;
        file.Open(path.c_str(), RFILE_READ);
        RString line;
        int lines = 0;
        while (RFile::ReadLine(file, line))
            lines++;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadLine)->Unit(benchmark::kMillisecond);

void BM_WriteAndReplace(benchmark::State& state) {
    std::string text = SampleText();
    std::string path = SamplePath();
    const int block = (int)state.range(0);
    for (auto _ : state) {
        RFile file;
        file.Open(path.c_str(), RFILE_WRITE);
        // The last block is cut to what is left. The text has 10,488,890 bytes: blocks of 60 take
        // 174,815 writes, the last of 50 bytes, while blocks of 65,536 take 161.
        for (size_t at = 0; at < text.size(); at += block) {
            int n = (int)std::min(text.size() - at, (size_t)block);
            file.Write(text.data() + at, n);
        }
        // Closing belongs to the timed round, so the work of finishing the file is counted too.
        benchmark::DoNotOptimize(file.Close());
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
    std::remove(path.c_str());
}
// 60 bytes is about one write per line, 65,536 a writer that collects large blocks first.
BENCHMARK(BM_WriteAndReplace)->Arg(60)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

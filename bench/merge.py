#!/usr/bin/env python3
"""The merge driver against Git's line merge: `scrivane-cli merge-file` and
`git merge-file -p` on the same three versions of Languages.ini and of a
language file of a generated project (make_project.py), each side adding
texts and changing translations. Prints, per file, the CPU time (user and
system) and the peak memory of each program, and their ratios. Nothing is
asserted.

usage: merge.py BUILD WORK [N]   (N texts, default 100000)
"""
import os
import resource
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(args, out):
    """CPU seconds and peak KB of one run of args (stdout to out)."""
    pid = os.fork()
    if pid == 0:
        fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.dup2(fd, 1)
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, 2)
        os.execvp(args[0], args)
    _, status, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def variant(lines, every, suffix):
    """Changes the value of every `every`-th text line (an identifier in
    Languages.ini, a translation in a language file)."""
    out = []
    for i, line in enumerate(lines):
        if i % every == 3 and b",35=" in line and b"GRP" not in line and line[:1] != b"[":
            line = line + suffix
        out.append(line)
    return out


def three_versions(path, work, name):
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    base = os.path.join(work, name + ".base")
    ours = os.path.join(work, name + ".ours")
    theirs = os.path.join(work, name + ".theirs")
    with open(base, "wb") as f:
        f.write(b"\r\n".join(lines))
    with open(ours, "wb") as f:
        f.write(b"\r\n".join(variant(lines, 97, b" ours")))
    with open(theirs, "wb") as f:
        f.write(b"\r\n".join(variant(lines, 89, b" theirs")))
    return base, ours, theirs


def main():
    build, work = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    os.makedirs(work, exist_ok=True)
    project = os.path.join(work, "Merge%d.ini" % count)
    subprocess.run([sys.executable, os.path.join(HERE, "make_project.py"), str(count), project],
                   check=True)
    folder = project[:-4]
    tool = os.path.join(build, "scrivane-cli")
    print("%-14s %12s %12s %12s %12s %8s %8s" % ("file", "tool CPU s", "git CPU s", "tool MB",
                                                 "git MB", "CPU x", "mem x"))
    for name in ("Languages", "French"):
        base, ours, theirs = three_versions(os.path.join(folder, name + ".ini"), work, name)
        out = os.path.join(work, name + ".merged")
        tool_cpu, tool_kb, tool_exit = run([tool, "merge-file", base, ours, theirs], out)
        git_cpu, git_kb, git_exit = run(["git", "merge-file", "-p", ours, base, theirs], out)
        print("%-14s %12.3f %12.3f %12.1f %12.1f %8.2f %8.2f   (exit %d / %d)" %
              (name + ".ini", tool_cpu, git_cpu, tool_kb / 1024, git_kb / 1024,
               tool_cpu / max(git_cpu, 1e-6), tool_kb / max(git_kb, 1), tool_exit, git_exit))


if __name__ == "__main__":
    main()

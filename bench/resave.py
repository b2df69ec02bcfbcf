#!/usr/bin/env python3
"""The resave row of the speed table: CPU time (user + system) of
`scrivane-cli resave` on the benchmark projects of bench/make_project.py,
each run paired with the yardstick measured right before it, a plain C INI
loader (bench/ini_loader.c, built as bench_ini_loader) only loading the same
seven text files into memory. Prints the median of the paired ratios, so a
busy shared machine affects both sides of each pair alike. The tool starts
itself with the C library's large heap pages where the kernel offers them;
the loader is measured both as it is and with the same setting, and the
tool also without them, for like-for-like ratios.

usage: bench/resave.py BUILD_DIR WORK_DIR [SIZES...]
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys

PAIRS = 5


LARGE_PAGES = dict(os.environ, GLIBC_TUNABLES="glibc.malloc.hugetlb=1")
# A user's own setting of the tunable is left alone: the tool then runs on
# the kernel's usual 4 kB pages, as the loader does by default.
SMALL_PAGES = dict(os.environ, GLIBC_TUNABLES="glibc.malloc.hugetlb=0")


def cpu_of(command, env=None):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=env)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    build, work = sys.argv[1], sys.argv[2]
    sizes = [int(n) for n in sys.argv[3:]] or [25000, 50000, 100000, 200000]
    here = os.path.dirname(os.path.abspath(__file__))
    cli = os.path.join(build, "scrivane-cli")
    loader = os.path.join(build, "bench", "bench_ini_loader")
    os.makedirs(work, exist_ok=True)
    print("CPU seconds, medians of %d runs; ratios are medians of the paired ratios" % PAIRS)
    print("resave: as the tool starts (large pages where offered); small: the tool on 4 kB pages")
    print("loader: the C loader as it is (4 kB pages); large: the loader on large pages")
    print("%8s | %7s %7s %7s %7s | %13s %12s %13s" %
          ("texts", "resave", "small", "loader", "large", "resave/loader", "small/loader",
           "resave/large"))
    for n in sizes:
        project = os.path.join(work, "p%d.ini" % n)
        folder = project[:-4]
        if not os.path.exists(project):
            subprocess.run([sys.executable, os.path.join(here, "make_project.py"), str(n),
                            project], check=True)
        # The first resave brings the files into the editor's own form.
        subprocess.run([cli, "resave", project], check=True, stdout=subprocess.DEVNULL)
        files = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".ini"))
        ours, small, yard, large = [], [], [], []
        ratios, small_ratios, large_ratios = [], [], []
        for _ in range(PAIRS):
            y = cpu_of([loader] + files)
            z = cpu_of([loader] + files, LARGE_PAGES)
            o = cpu_of([cli, "resave", project])
            s = cpu_of([cli, "resave", project], SMALL_PAGES)
            ours.append(o)
            small.append(s)
            yard.append(y)
            large.append(z)
            ratios.append(o / y)
            small_ratios.append(s / y)
            large_ratios.append(o / z)
        median = statistics.median
        print("%8d | %7.3f %7.3f %7.3f %7.3f | %13.2f %12.2f %13.2f" %
              (n, median(ours), median(small), median(yard), median(large), median(ratios),
               median(small_ratios), median(large_ratios)), flush=True)
        shutil.rmtree(folder)
        os.remove(project)


if __name__ == "__main__":
    main()

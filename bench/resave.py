#!/usr/bin/env python3
"""The resave row of the speed table: CPU time (user + system) of
`scrivane-cli resave` on the benchmark projects of bench/make_project.py,
each run paired with the yardstick measured right before it, a plain C INI
loader (bench/ini_loader.c, built as bench_ini_loader) only loading the same
seven text files into memory. Prints the median of the paired ratios, so a
busy shared machine affects both sides of each pair alike. The tool starts
itself with the C library's large heap pages where the kernel offers them;
the loader is measured both as it is and with the same setting, for a
like-for-like ratio.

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
    print("%8s | %9s %9s %6s | %13s %6s (median of %d runs; CPU seconds)" %
          ("texts", "resave", "C loader", "ratio", "loader, large", "ratio", PAIRS))
    for n in sizes:
        project = os.path.join(work, "p%d.ini" % n)
        folder = project[:-4]
        if not os.path.exists(project):
            subprocess.run([sys.executable, os.path.join(here, "make_project.py"), str(n),
                            project], check=True)
        # The first resave brings the files into the editor's own form.
        subprocess.run([cli, "resave", project], check=True, stdout=subprocess.DEVNULL)
        files = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".ini"))
        ours, yard, large, ratios, large_ratios = [], [], [], [], []
        for _ in range(PAIRS):
            y = cpu_of([loader] + files)
            z = cpu_of([loader] + files, LARGE_PAGES)
            o = cpu_of([cli, "resave", project])
            ours.append(o)
            yard.append(y)
            large.append(z)
            ratios.append(o / y)
            large_ratios.append(o / z)
        median = statistics.median
        print("%8d | %9.3f %9.3f %6.2f | %13.3f %6.2f" %
              (n, median(ours), median(yard), median(ratios), median(large),
               median(large_ratios)), flush=True)
        shutil.rmtree(folder)
        os.remove(project)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The Python module beside pefile, side by side in one run, and its scaling; prints figures.

    bench/python/python_bench.py BUILD [ROUNDS]

Per file: a full parse and the same fields read (entry point, image base, the sections'
names, each imported DLL's name with its functions' names, the exported names), korvane's
and pefile's runs alternating, medians of ROUNDS (default 7). Then korvane over a folder of
3,000 small files with 1, 2 and 4 threads (and two long tasks on one large file), and
examples/triage_dask.py's files per second over 30,000 small files with 1, 2 and 4 local
workers.
"""
import concurrent.futures
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
sys.path.insert(0, os.path.join(build, "python"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "examples"))

import korvane  # noqa: E402
import pefile  # noqa: E402

# pefile stops at 8,192 exports or imported symbols by default.
pefile.MAX_IMPORT_SYMBOLS = pefile.MAX_EXPORT_SYMBOLS = 10_000_000
pefile.MAX_SYMBOL_EXPORT_COUNT = 10_000_000
pefile.MAX_IMPORT_NAME_LENGTH = pefile.MAX_DLL_LENGTH = 1 << 20


def with_korvane(path):
    with korvane.open(path) as image:
        s = image.summary
        fields = [s["AddressOfEntryPoint"], s["ImageBase"], [x["Name"] for x in image.sections or []]]
        for dll in image.imports():
            fields.append((dll["Name"], [f["Name"] for f in dll["functions"]]))
        fields.append([e["Name"] for e in image.exports()])
    return fields


def with_pefile(path):
    pe = pefile.PE(path)
    fields = [pe.OPTIONAL_HEADER.AddressOfEntryPoint, pe.OPTIONAL_HEADER.ImageBase, [x.Name for x in pe.sections]]
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        fields.append((entry.dll, [i.name for i in entry.imports]))
    fields.append([e.name for e in getattr(getattr(pe, "DIRECTORY_ENTRY_EXPORT", None), "symbols", [])])
    pe.close()
    return fields


def timed(work, paths):
    start = time.perf_counter()
    for p in paths:
        work(p)
    return time.perf_counter() - start


def side_by_side(name, paths):
    k, p = [], []
    for _ in range(rounds):
        k.append(timed(with_korvane, paths))
        p.append(timed(with_pefile, paths))
    mk, mp = statistics.median(k), statistics.median(p)
    per = f"{1e3 * mk / len(paths):.3f} ms" if len(paths) > 1 else f"{1e3 * mk:.2f} ms"
    print(f"{name:34} korvane {1e3 * mk:9.2f} ms [{1e3 * min(k):.2f}-{1e3 * max(k):.2f}]   "
          f"pefile {1e3 * mp:9.2f} ms [{1e3 * min(p):.2f}-{1e3 * max(p):.2f}]   "
          f"pefile/korvane {mp / mk:6.1f}x   (korvane per file {per})")


def loads(path):
    try:
        korvane.open(path).close()
        pefile.PE(path, fast_load=True).close()
        return True
    except Exception:  # noqa: BLE001 - the peer may refuse what korvane loads
        return False


with tempfile.TemporaryDirectory() as work:
    files, corpus, tree = (os.path.join(work, d) for d in ("files", "corpus", "tree"))
    os.mkdir(corpus)
    subprocess.run([os.path.join(build, "bench", "kv_bench_files"), files], check=True)
    subprocess.run([os.path.join(build, "tests", "golden", "kv_golden_corpus"), corpus], check=True)
    subprocess.run([os.path.join(build, "bench", "kv_bench_tree"), tree, "3000"], check=True)
    large_tree = os.path.join(work, "large-tree")
    subprocess.run([os.path.join(build, "bench", "kv_bench_tree"), large_tree, "30000"], check=True)

    print(f"korvane {korvane.__version__} beside pefile {pefile.__version__}, medians of {rounds} alternating runs")
    side_by_side("small DLL (1 export)", [os.path.join(files, "exports-1.dll")])
    side_by_side("20 DLLs x 100 imports", [os.path.join(files, "imports-2000.dll")])
    side_by_side("100,000 exports", [os.path.join(files, "exports-100000.dll")])
    golden = [os.path.join(corpus, f) for f in sorted(os.listdir(corpus))]
    side_by_side(f"golden corpus ({sum(map(loads, golden))} of {len(golden)} files both load)",
                 [p for p in golden if loads(p)])

    small = [os.path.join(r, f) for r, _, fs in os.walk(tree) for f in sorted(fs)]

    def one(path):
        try:
            with_korvane(path)
        except korvane.LoadError:
            pass

    def over_threads(work, items, per_second=None):
        """Median time of work mapped over items by 1, 2 and 4 threads, against one."""
        base = None
        for threads in (1, 2, 4):
            runs = []
            for _ in range(max(3, rounds // 2)):
                start = time.perf_counter()
                with concurrent.futures.ThreadPoolExecutor(threads) as pool:
                    list(pool.map(work, items, chunksize=64))
                runs.append(time.perf_counter() - start)
            m = statistics.median(runs)
            base = base or m
            rate = f", {per_second / m:9.0f} files/s" if per_second else ""
            print(f"  {threads} thread(s): {1e3 * m:8.1f} ms{rate}, {base / m:4.2f}x of one")

    print(f"\nthreads over {len(small)} small files (korvane, open and the same fields):")
    over_threads(one, small, per_second=len(small))

    big = korvane.open(os.path.join(files, "exports-100000.dll"))
    for label, task in (("to_json() of the 100,000-export file", big.to_json),
                        ("exports() walked on the 100,000-export file", lambda: sum(1 for _ in big.exports()))):
        print(f"\nthreads, 8 x {label} (one image shared):")
        over_threads(lambda _: task(), range(8))
    big.close()

    print("\nexamples/triage_dask.py over 30,000 small files, LocalCluster of worker processes:")
    script = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "triage_dask.py")
    env = dict(os.environ, PYTHONPATH=os.path.join(build, "python"))
    for workers in (1, 2, 4):
        start = time.perf_counter()
        subprocess.run([sys.executable, script, large_tree, "--workers", str(workers), "--no-progress",
                        "--out", os.path.join(work, "rows.jsonl")], check=True, env=env)
        total = time.perf_counter() - start
        print(f"  {workers} worker(s): {total:6.2f} s with the cluster's start and stop, {30000 / total:7.0f} files/s")

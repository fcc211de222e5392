#!/usr/bin/env python3
"""Triage of a corpus of PE files on a Dask cluster: one JSON line per file.

    triage_dask.py ROOT... [--scheduler ADDRESS] [--out FILE] [--workers N] [--partitions N]

Walks each ROOT (a file or a folder, recursively, in byte order of the names; links inside a
folder are not followed, and only regular files are taken), maps the files over a Dask bag
and writes for each file its path, whether it loaded (the program's message and the system's
reason when not), the entry point, the image base, the number of sections, of imported DLLs,
of imported functions and of exports, and the version text. With no scheduler it starts a
LocalCluster of worker processes on this machine; with --scheduler it joins that cluster, so
the same run works on one machine or on many (each worker needs the korvane module, and the
files at the same paths).
"""
import argparse
import json
import os
import stat
import sys


def walk(root):
    """The regular files under root, in byte order of their names, links not followed."""
    try:
        info = os.lstat(root)
    except OSError as error:
        yield root, f"{error.strerror}"
        return
    if stat.S_ISREG(info.st_mode) or (stat.S_ISLNK(info.st_mode) and os.path.isfile(root)):
        yield root, None
    elif stat.S_ISDIR(info.st_mode):
        try:
            names = sorted(os.listdir(os.fsencode(root)))
        except OSError as error:
            yield root, f"{error.strerror}"
            return
        for name in names:
            path = os.path.join(os.fsencode(root), name)
            try:
                mode = os.lstat(path).st_mode
            except OSError:
                continue
            if stat.S_ISDIR(mode):
                yield from walk(os.fsdecode(path))
            elif stat.S_ISREG(mode):
                yield os.fsdecode(path), None


def triage(path):
    """One file's row. Runs on a worker; whatever goes wrong is the row's message."""
    row = {"path": path}
    try:
        import korvane

        with korvane.open(path) as image:
            summary = image.summary
            exports = image.export_directory
            row.update({
                "load": "ok",
                "entry_point": summary.get("AddressOfEntryPoint"),
                "image_base": summary.get("ImageBase"),
                "sections": len(image.sections or []),
                "dlls": 0,
                "imported_functions": 0,
                "exports": sum(1 for _ in image.exports()) if exports is not None else 0,
                "version": image.metadata.get("FileVersion"),
            })
            for k, _ in enumerate(image.imports(functions=False)):
                row["dlls"] += 1
                row["imported_functions"] += sum(1 for _ in image.functions(k))
    except Exception as error:  # noqa: BLE001 - a file never costs a worker
        if type(error).__name__ == "LoadError":
            row.update({"load": error.message, "reason": error.reason})
            return row
        row.update({"load": "error", "reason": f"{type(error).__name__}: {error}"})
    return row


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("roots", nargs="+", metavar="ROOT")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="join this Dask scheduler instead of a local cluster")
    parser.add_argument("--out", metavar="FILE", help="write the JSON lines here (default: standard output)")
    parser.add_argument("--workers", type=int, default=None, help="local worker processes (default: the cores)")
    parser.add_argument("--partitions", type=int, default=None, help="partitions of the bag (default: 4 per worker)")
    parser.add_argument("--no-progress", action="store_true", help="no progress bar on standard error")
    args = parser.parse_args(argv)
    try:
        import korvane  # noqa: F401 - here first, so that a missing module is said once
    except ImportError as error:
        parser.exit(2, f"triage_dask.py: the korvane module is not installed ({error}); "
                       "install python3-korvane, or set PYTHONPATH to a build's python/ folder\n")

    import dask.bag as db
    from dask.distributed import Client, LocalCluster, progress

    paths, notes = [], []
    for root in args.roots:
        for path, why in walk(root):
            (notes if why else paths).append({"path": path, "load": "error", "reason": why} if why else path)

    cluster = None
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.workers or os.cpu_count(), threads_per_worker=1,
                               processes=True, dashboard_address=None)
        client = Client(cluster)
    try:
        workers = max(1, len(client.scheduler_info()["workers"]))
        partitions = args.partitions or min(max(1, len(paths)), 4 * workers)
        rows = []
        if paths:
            bag = db.from_sequence(paths, npartitions=partitions).map(triage)
            future = client.compute(bag.to_delayed(), sync=False)
            if not args.no_progress and sys.stderr.isatty():
                progress(future)
            rows = [row for part in client.gather(future) for row in part]
        # A name that is not UTF-8 keeps its bytes as korvane-dump's JSON keeps them: as the
        # escape of the lone surrogate that stands for each such byte.
        if args.out:
            out = open(args.out, "w", encoding="utf-8", errors="backslashreplace")
        else:
            out = sys.stdout
            out.reconfigure(encoding="utf-8", errors="backslashreplace")
        try:
            for row in notes + rows:
                out.write(json.dumps(row, ensure_ascii=False) + "\n")
        finally:
            if out is not sys.stdout:
                out.close()
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

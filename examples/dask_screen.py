"""Screens a folder of *.sdf.gz shards for a substructure with Dask, one shard per task.

    python3 dask_screen.py SHARDS_DIR QUERY.mol                 # a local cluster
    python3 dask_screen.py SHARDS_DIR QUERY.mol --workers 8
    python3 dask_screen.py SHARDS_DIR QUERY.mol --scheduler tcp://head-node:8786

With --scheduler the same script runs on a real cluster: start `dask scheduler` on one machine
and `dask worker tcp://head-node:8786` on the others (each with the qel package installed and
the shards on a shared path), then point the script at the scheduler. Prints one line per hit
(shard, record number, name) and the records per second of every worker.
"""

import argparse
import collections
import os
import pathlib
import sys
import time

import qel


def screen_shard(path, query_text, bond_types=True):
    """The hits of one shard and what it cost: a dict with the worker's name, the number of
    records, the seconds spent and the hits as (shard, record number, name)."""
    query = qel.Query(query_text, bond_types)  # prepared once per shard
    start = time.perf_counter()
    records, hits = 0, []
    for record in qel.read(path, errors="ignore"):
        records += 1
        if query.search(record) is not None:
            hits.append((os.path.basename(path), record.index, record.name))
    return {"worker": _worker_name(), "records": records,
            "seconds": time.perf_counter() - start, "hits": hits}


def _worker_name():
    try:
        from distributed import get_worker
        return get_worker().name
    except (ImportError, ValueError):
        return f"pid {os.getpid()}"


def shards_in(folder):
    return sorted(str(p) for p in pathlib.Path(folder).glob("*.sdf.gz"))


def screen(paths, query_text, bond_types=True, client=None):
    """All hits in shard order, and the per-shard results. Without a client the shards are read
    one after another in this process."""
    if client is None:
        results = [screen_shard(p, query_text, bond_types) for p in paths]
    else:
        import dask.bag as db
        bag = db.from_sequence(paths, npartitions=max(len(paths), 1))
        results = bag.map(screen_shard, query_text, bond_types).compute(scheduler=client.get)
    hits = [hit for result in results for hit in result["hits"]]
    return hits, results


def rates_per_worker(results):
    """Records per second of each worker over the shards it read."""
    records, seconds = collections.Counter(), collections.Counter()
    for r in results:
        records[r["worker"]] += r["records"]
        seconds[r["worker"]] += r["seconds"]
    return {w: records[w] / seconds[w] if seconds[w] else 0.0 for w in sorted(records, key=str)}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("shards", help="folder of *.sdf.gz files")
    parser.add_argument("query", help="molfile of the substructure")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--workers", type=int, default=2, help="local worker processes")
    parser.add_argument("--any-bond", action="store_true",
                        help="any bond fits any bond (by default bond types agree)")
    args = parser.parse_args(argv)
    from distributed import Client, LocalCluster

    paths = shards_in(args.shards)
    if not paths:
        sys.exit(f"no *.sdf.gz files in {args.shards}")
    query_text = pathlib.Path(args.query).read_text(encoding="cp1252")
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        client = Client(LocalCluster(n_workers=args.workers, threads_per_worker=1,
                                     processes=True, dashboard_address=None))
    with client:
        hits, results = screen(paths, query_text, not args.any_bond, client)
    for shard, index, name in hits:
        print(f"{shard}\t{index}\t{name}")
    total = sum(r["records"] for r in results)
    print(f"{len(hits)} hits in {total} records of {len(paths)} shards", file=sys.stderr)
    for worker, rate in rates_per_worker(results).items():
        print(f"worker {worker}: {rate:,.0f} records/s", file=sys.stderr)


if __name__ == "__main__":
    main()

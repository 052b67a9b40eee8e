"""The Python package's side of the peer benchmarks: the same tasks and output as qelpeer.

  qel_python_peer.py [--list] read|formula|rings FILE   read; + formula and weight; + ring set
  qel_python_peer.py [--list] screen FILE QUERY.mol     records containing the query
  qel_python_peer.py draw FILE DIR COUNT                the first COUNT records as 300 x 200 PNGs

--list prints one line per record (atoms, or hits) so that the tools' results can be compared.
--cpu prints to stderr the process's CPU seconds at the start of the task (interpreter start and
import qel) and for the task itself, so that reading can be set against the C++ loop without
the interpreter's start.
"""
import os
import sys
import time
import warnings

import qel


def records(path, refused):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", qel.RecordWarning)
        yield from qel.read(path, format="sd")
    refused.append(len(caught))


def read(task, path, listing):
    n, atoms, weight, parts, rings, refused = 0, 0, 0.0, 0, 0, []
    for record in records(path, refused):
        n += 1
        atoms += record.atoms
        if task != "read":
            formula = record.formula_parts
            parts += len(formula) if formula else 0
            weight += record.weight
        if task == "rings":
            rings += record.rings
        if listing:
            print(record.atoms)
    print(f"records {n} refused {refused[0]} atoms {atoms} weight {weight:.3f} "
          f"formula {parts} rings {rings}")


def screen(path, query_file, listing):
    query = qel.Query(query_file, bond_types=False, aromatic=False)  # the peers' any-bond
    n, hits, refused = 0, 0, []
    for record in records(path, refused):
        n += 1
        hit = query.search(record) is not None
        hits += hit
        if listing:
            print(1 if hit else 0)
    print(f"records {n} refused {refused[0]} hits {hits}")


def draw(path, folder, count):
    written, refused = 0, []
    for record in records(path, refused):
        if written >= count:
            break
        written += 1
        with open(os.path.join(folder, f"{written}.png"), "wb") as f:
            f.write(record.to_png(width=300, height=200))
    print(f"records {written} refused 0 pictures {written}")


def main():
    args = sys.argv[1:]
    cpu = bool(args) and args[0] == "--cpu"
    if cpu:
        args = args[1:]
    listing = bool(args) and args[0] == "--list"
    if listing:
        args = args[1:]
    started = time.process_time()
    run(args, listing)
    if cpu:
        print(f"cpu s: start {started:.3f} task {time.process_time() - started:.3f}",
              file=sys.stderr)


def run(args, listing):
    if len(args) == 2 and args[0] in ("read", "formula", "rings"):
        read(args[0], args[1], listing)
    elif len(args) == 3 and args[0] == "screen":
        screen(args[1], args[2], listing)
    elif len(args) == 4 and args[0] == "draw":
        draw(args[1], args[2], int(args[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

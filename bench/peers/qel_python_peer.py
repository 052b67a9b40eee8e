"""The Python package's side of the peer benchmarks: the same tasks and output as qelpeer.

  qel_python_peer.py read FILE             formula and average weight of every record
  qel_python_peer.py rings FILE            the same and the smallest set of smallest rings
  qel_python_peer.py screen FILE QUERY...  records containing each query (molfiles)
"""
import sys
import warnings

import qel


def records(path, refused):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", qel.RecordWarning)
        yield from qel.read(path, format="sd")
    refused.append(len(caught))


def read(path, rings):
    n, weight, parts, ring_count, refused = 0, 0.0, 0, 0, []
    for record in records(path, refused):
        n += 1
        formula = record.formula_parts
        parts += len(formula) if formula else 0
        weight += record.weight
        if rings:
            ring_count += record.rings
    print(f"records {n} skipped {refused[0]} weight {weight:.3f} parts {parts} "
          f"rings {ring_count}")


def screen(path, query_files):
    queries = [qel.Query(q) for q in query_files]
    hits, n, refused = [0] * len(queries), 0, []
    for record in records(path, refused):
        n += 1
        for i, query in enumerate(queries):
            if query.search(record) is not None:
                hits[i] += 1
    print(f"records {n} skipped {refused[0]} hits " + " ".join(map(str, hits)))


def main():
    task, path, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if task in ("read", "rings"):
        read(path, task == "rings")
    elif task == "screen":
        screen(path, rest)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

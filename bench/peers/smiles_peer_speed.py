"""SMILES speed of the library against RDKit's C++ library, record for record: reading SMILES,
writing them in atom order, canonical writing, and reading then writing canonically (RDKit's
MolFromSmiles then MolToSmiles), each timed per record inside one process per tool (qelpeer
smiles, rdkit_peer smiles), over the same SD records.

  smiles_peer_speed.py [--build DIR] [--pairs N] [--rounds R] [FILE.sdf ...]

Each tool holds the records of a file in memory (RDKit sanitised, hydrogens kept as read; records
over 63 atoms left out on both sides) and times each task as the fastest of R passes in process
CPU time. The strings read are each tool's own canonical SMILES of the records. The two tools run
in turn N times; a figure is the median of its runs and a ratio the median of the N paired ratios
RDKit / library, so a drift of the machine's speed tilts neither side.
Without files: the shared SD files, rdkit-data's SD files and its NCI SMILES file in Kekule
form, as the agreement scripts use them.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

from rdkit import RDLogger

import search_agreement

HERE = os.path.dirname(os.path.abspath(__file__))
TASKS = ("read_us", "write_us", "canonical_us", "read_canonical_us")


def run(binary, path, rounds):
    out = subprocess.run([binary, "smiles", path, str(rounds)], capture_output=True, text=True,
                         check=True).stdout.split()
    figures = dict(zip(out[::2], out[1::2]))
    return int(figures["records"]), {task: float(figures[task]) for task in TASKS}


def compare(args, path):
    qel_runs, rdkit_runs = [], []
    for _ in range(args.pairs):
        records, qel = run(os.path.join(args.build, "qelpeer"), path, args.rounds)
        rdkit_records, rdkit = run(os.path.join(args.build, "rdkit_peer"), path, args.rounds)
        if records != rdkit_records:
            sys.exit(f"{path}: the library holds {records} records, RDKit {rdkit_records}")
        qel_runs.append(qel)
        rdkit_runs.append(rdkit)
    print(f"{os.path.basename(path)}: {records} records")
    worst = float("inf")
    for task in TASKS:
        ours = statistics.median(r[task] for r in qel_runs)
        theirs = statistics.median(r[task] for r in rdkit_runs)
        ratio = statistics.median(b[task] / a[task] for a, b in zip(qel_runs, rdkit_runs))
        worst = min(worst, ratio)
        print(f"  {task[:-3]:14s} library {ours:8.2f} us  RDKit {theirs:8.2f} us  "
              f"RDKit/library {ratio:5.1f}")
    return worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build", "bench", "peers"))
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")
    with tempfile.TemporaryDirectory() as tmp:
        files = search_agreement.input_files(args.files, tmp)
        worst = min(compare(args, path) for path in files)
    print(f"\nleast ratio over files and tasks: {worst:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""RDKit's time per record for the work bench_smiles times in the library: MolFromSmiles,
MolToSmiles, and the two in turn, over the canonical SMILES of the shared SD files' records.

  smiles_rdkit_speed.py [--rounds N] [FILE.sdf ...]

Python's call costs well under a microsecond per call, small beside RDKit's own work, so the
figures stand for RDKit's C++ functions. Times are the process's CPU time, as bench_smiles
reports its per-record figures, so a busy machine does not tilt the comparison.
"""
import argparse
import os
import sys
import time

from rdkit import Chem, RDLogger

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.path.join(HERE, "..", "..", "tests", "data", "sdf")


def per_record(work, items, rounds):
    best = float("inf")
    for _ in range(rounds):
        start = time.process_time()
        for item in items:
            work(item)
        best = min(best, (time.process_time() - start) / len(items))
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")
    files = args.files or [os.path.join(SHARED, n) for n in ("bzr.sdf", "cdk2.sdf", "egfr.sdf")]
    mols = [m for f in files for m in Chem.SDMolSupplier(f) if m is not None]
    smiles = [Chem.MolToSmiles(m) for m in mols]
    parsed = [Chem.MolFromSmiles(s) for s in smiles]
    print(f"{len(smiles)} records")
    for label, work, items in (
            ("MolFromSmiles", Chem.MolFromSmiles, smiles),
            ("MolToSmiles", Chem.MolToSmiles, parsed),
            ("MolFromSmiles + MolToSmiles", lambda s: Chem.MolToSmiles(Chem.MolFromSmiles(s)),
             smiles)):
        print(f"{label:30s} {per_record(work, items, args.rounds) * 1e6:8.2f} us/record")
    return 0


if __name__ == "__main__":
    sys.exit(main())

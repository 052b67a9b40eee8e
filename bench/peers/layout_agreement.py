"""How the library's 2D layout compares with RDKit's depictor on the same records.

  layout_agreement.py [--layout-peer PATH] [--examples N] [FILE.sdf ...]

Each file's records are laid out by the library (layout_peer writes them with new coordinates)
and the records so written are read by RDKit as they are (not sanitised, hydrogens kept) and laid
out again with rdDepictor.Compute2DCoords (sanitised first where RDKit can), so both toolkits
place the same atoms and bonds. For
each toolkit the script reports the records with overlapping atoms (two atoms closer than half
the median bond length) and the spread of bond lengths relative to the record's median bond
(the 1st, 50th and 99th percentiles, and the worst bond), and RDKit's time per record as a
reference for the benchmark bench_layout2d. Without files, the shared files and the SD files of
the RDKit data package (rdkit-data).
"""
import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import rdDepictor

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_FILES = [os.path.join("/work/shared/data", f)
                 for f in ("bzr.sdf", "cdk2.sdf", "egfr.sdf", "ring_cases.sdf")]


def rdkit_data_files():
    """The SD files the rdkit-data package installs (none when it is not installed)."""
    run = subprocess.run(["dpkg", "-L", "rdkit-data"], capture_output=True, text=True)
    return sorted(line for line in run.stdout.splitlines() if line.endswith(".sdf"))


def points(mol):
    conf = mol.GetConformer()
    return [(conf.GetAtomPosition(i).x, conf.GetAtomPosition(i).y)
            for i in range(mol.GetNumAtoms())]


def measure(mol):
    """(overlapping pairs, bond lengths relative to the median bond) of the mol's conformer."""
    p = points(mol)
    bonds = [math.dist(p[b.GetBeginAtomIdx()], p[b.GetEndAtomIdx()]) for b in mol.GetBonds()]
    unit = statistics.median(bonds) if bonds else 1.0
    if unit <= 0:
        unit = 1.0
    close = sum(1 for a in range(len(p)) for b in range(a + 1, len(p))
                if math.dist(p[a], p[b]) < 0.5 * unit)
    return close, [x / unit for x in bonds]


def percentile(values, q):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(q * len(values)))]


class Tally:
    def __init__(self, name):
        self.name, self.records, self.overlapping, self.pairs = name, 0, 0, 0
        self.ratios, self.examples = [], []
        self.seconds = None if name == "library" else 0.0

    def add(self, label, mol):
        close, ratios = measure(mol)
        self.records += 1
        self.ratios += ratios
        if close:
            self.overlapping += 1
            self.pairs += close
            self.examples.append(f"{label} ({close} pairs)")

    def report(self, examples):
        r = self.ratios
        worst = max((abs(x - 1) for x in r), default=0.0)
        print(f"  {self.name:7} records {self.records:4}  with overlapping atoms "
              f"{self.overlapping:3} ({self.pairs} pairs)  bond length p1/p50/p99 "
              f"{percentile(r, 0.01):.3f}/{percentile(r, 0.5):.3f}/{percentile(r, 0.99):.3f}  "
              f"worst {worst:.1%} off")
        if self.seconds is not None and self.records:
            print(f"          Compute2DCoords {1e3 * self.seconds / self.records:.3f} ms per record "
                  "(the library's time: bench_layout2d)")
        for e in self.examples[:examples]:
            print(f"      {e}")


def compare(peer, path, examples):
    with tempfile.TemporaryDirectory() as tmp:
        laid = os.path.join(tmp, "laid.sdf")
        run = subprocess.run([peer, path, laid], capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"layout_peer failed on {path}: {run.stderr.strip()}")
        qel, rdkit = Tally("library"), Tally("RDKit")
        supplier = Chem.SDMolSupplier(laid, sanitize=False, removeHs=False)
        for index, mol in enumerate(supplier, 1):
            if mol is None:
                continue
            label = f"#{index} {mol.GetProp('_Name').strip()[:30]}"
            qel.add(label, mol)
            other = Chem.Mol(mol)
            try:
                Chem.SanitizeMol(other)  # RDKit's depictor expects its ring perception
            except Exception:
                other = Chem.Mol(mol)
            start = time.perf_counter()
            rdDepictor.Compute2DCoords(other)
            rdkit.seconds += time.perf_counter() - start
            rdkit.add(label, other)
    print(f"{path}: {run.stdout.strip()}")
    qel.report(examples)
    rdkit.report(examples)
    return qel.overlapping


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layout-peer", default=os.path.join(
        HERE, "..", "..", "build", "bench", "peers", "layout_peer"))
    parser.add_argument("--examples", type=int, default=10)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")
    rdDepictor.SetPreferCoordGen(False)
    overlapping = sum(compare(args.layout_peer, f, args.examples)
                      for f in args.files or DEFAULT_FILES + rdkit_data_files())
    print(f"library records with overlapping atoms: {overlapping}")


if __name__ == "__main__":
    main()

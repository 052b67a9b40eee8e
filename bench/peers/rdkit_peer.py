"""RDKit's side of the peer benchmarks, the same tasks as qelpeer (one process per task).

  rdkit_peer.py read FILE              formula and average weight of every record
  rdkit_peer.py rings FILE             the same and the symmetrised smallest set of smallest rings
  rdkit_peer.py screen FILE SMARTS...  records containing each query
  rdkit_peer.py draw FILE DIR          one 300 x 200 PNG per record
"""
import os
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors, rdMolDescriptors
from rdkit.Chem.Draw import rdMolDraw2D

RDLogger.DisableLog("rdApp.*")


def records(path):
    return (m for m in Chem.SDMolSupplier(path) if m is not None)


def read(path, rings):
    n, weight, ring_count, formula_chars = 0, 0.0, 0, 0
    for mol in records(path):
        n += 1
        formula_chars += len(rdMolDescriptors.CalcMolFormula(mol))
        weight += Descriptors.MolWt(mol)
        if rings:
            ring_count += len(Chem.GetSymmSSSR(mol))
    print(f"records {n} weight {weight:.3f} formula {formula_chars} rings {ring_count}")


def screen(path, patterns):
    queries = [Chem.MolFromSmarts(p) for p in patterns]
    hits = [0] * len(queries)
    n = 0
    for mol in records(path):
        n += 1
        for i, q in enumerate(queries):
            if mol.HasSubstructMatch(q):
                hits[i] += 1
    print(f"records {n} hits " + " ".join(map(str, hits)))


def draw(path, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    n = 0
    for mol in records(path):
        n += 1
        d = rdMolDraw2D.MolDraw2DCairo(300, 200)
        d.DrawMolecule(mol)
        d.FinishDrawing()
        d.WriteDrawingText(os.path.join(out_dir, f"{n}.png"))
    print(f"records {n}")


def main():
    task, path, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if task in ("read", "rings"):
        read(path, task == "rings")
    elif task == "screen":
        screen(path, rest)
    elif task == "draw":
        draw(path, rest[0])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

"""RDKit's Python module doing the tasks of qel_python_peer.py, for the Python column's peer.

  rdkit_python_peer.py [--sanitize] [--list] read|formula|rings FILE
  rdkit_python_peer.py [--sanitize] [--list] screen FILE SMARTS
  rdkit_python_peer.py [--sanitize] draw FILE DIR COUNT

Records are read without sanitising unless asked, as rdkit_peer does.
"""
import os
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors, rdMolDescriptors
from rdkit.Chem.Draw import rdMolDraw2D


def records(path, sanitize):
    """The records RDKit accepts, and a list that counts the refused ones."""
    refused = []

    def walk():
        for mol in Chem.ForwardSDMolSupplier(path, sanitize=sanitize, removeHs=False):
            if mol is None:
                refused.append(1)
                continue
            yield mol
    return walk(), refused


def read(task, path, sanitize, listing):
    n, atoms, weight, chars, rings = 0, 0, 0.0, 0, 0
    mols, refused = records(path, sanitize)
    for mol in mols:
        n += 1
        atoms += mol.GetNumAtoms()
        if task != "read":
            if not sanitize:
                mol.UpdatePropertyCache(False)
            chars += len(rdMolDescriptors.CalcMolFormula(mol))
            weight += Descriptors.MolWt(mol)
        if task == "rings":
            rings += len(Chem.GetSSSR(mol))
        if listing:
            print(mol.GetNumAtoms())
    print(f"records {n + len(refused)} refused {len(refused)} atoms {atoms} weight {weight:.3f} "
          f"formula {chars} rings {rings}")


def screen(path, smarts, sanitize, listing):
    query = Chem.MolFromSmarts(smarts)
    n, hits = 0, 0
    mols, refused = records(path, sanitize)
    for mol in mols:
        n += 1
        hit = mol.HasSubstructMatch(query)
        hits += hit
        if listing:
            print(1 if hit else 0)
    print(f"records {n + len(refused)} refused {len(refused)} hits {hits}")


def draw(path, folder, count, sanitize):
    written = 0
    mols, _ = records(path, sanitize)
    for mol in mols:
        drawer = rdMolDraw2D.MolDraw2DCairo(300, 200)
        drawer.DrawMolecule(mol)
        drawer.FinishDrawing()
        written += 1
        with open(os.path.join(folder, f"{written}.png"), "wb") as f:
            f.write(drawer.GetDrawingText())
        if written >= count:
            break
    print(f"records {written} refused 0 pictures {written}")


def main():
    RDLogger.DisableLog("rdApp.*")
    args = sys.argv[1:]
    sanitize = "--sanitize" in args
    listing = "--list" in args
    args = [a for a in args if a not in ("--sanitize", "--list")]
    if len(args) == 2 and args[0] in ("read", "formula", "rings"):
        read(args[0], args[1], sanitize, listing)
    elif len(args) == 3 and args[0] == "screen":
        screen(args[1], args[2], sanitize, listing)
    elif len(args) == 4 and args[0] == "draw" and int(args[3]) > 0:
        draw(args[1], args[2], int(args[3]), sanitize)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

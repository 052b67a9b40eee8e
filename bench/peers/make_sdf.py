"""Writes the peer benchmarks' SD file and query molfiles with RDKit.

Drug-like structures from drugs.smi and, when present, the shared real SD files, each laid out
in 2D without explicit hydrogens, are repeated (with numbered names) up to the record count. Only
structures every tool can hold are kept (at most 63 atoms), so all tools read the same records.
"""
import argparse
import os
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")

# Query name -> (SMILES written as a molfile for the library, SMARTS for the peers). Element and
# connectivity only, so every tool answers the same question.
QUERIES = {
    "carbocycle6": ("C1CCCCC1", "[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]~1"),
    "amide": ("NC=O", "[#7]~[#6]~[#8]"),
    "sulfonyl": ("OSO", "[#8]~[#16]~[#8]"),
    "piperazine": ("C1CNCCN1", "[#7]1~[#6]~[#6]~[#7]~[#6]~[#6]~1"),
}


def structures(smiles_file, sd_files):
    with open(smiles_file) as f:
        for line in f:
            smiles, _, name = line.strip().partition(" ")
            mol = Chem.MolFromSmiles(smiles) if smiles else None
            if mol is not None:
                mol.SetProp("_Name", name)
                yield mol
    for sd in sd_files:
        for mol in Chem.SDMolSupplier(sd):
            if mol is not None:
                yield mol


def prepared(mol):
    mol = Chem.RemoveHs(mol)
    if mol.GetNumAtoms() > 63:
        return None
    AllChem.Compute2DCoords(mol)
    Chem.Kekulize(mol, clearAromaticFlags=True)
    return mol


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--records", type=int, default=20000)
    ap.add_argument("--draw-records", type=int, default=1000)
    ap.add_argument("--out", required=True)
    ap.add_argument("--shared", default="")
    args = ap.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    sd_files = []
    if args.shared and os.path.isdir(args.shared):
        sd_files = sorted(os.path.join(args.shared, f) for f in os.listdir(args.shared)
                          if f.endswith(".sdf"))
    blocks = []
    for mol in structures(os.path.join(here, "drugs.smi"), sd_files):
        mol = prepared(mol)
        if mol is not None:
            blocks.append((mol.GetProp("_Name") or "record", Chem.MolToMolBlock(mol)))
    if not blocks:
        sys.exit("make_sdf: no structures")
    os.makedirs(args.out, exist_ok=True)
    for file_name, count in (("peers.sdf", args.records), ("draw.sdf", args.draw_records)):
        with open(os.path.join(args.out, file_name), "w") as out:
            for i in range(count):
                name, block = blocks[i % len(blocks)]
                out.write(f"{name} {i + 1}" + block[block.index("\n"):] + "$$$$\n")
    with open(os.path.join(args.out, "queries.smarts"), "w") as smarts:
        for name, (smiles, pattern) in QUERIES.items():
            query = Chem.MolFromSmiles(smiles)
            AllChem.Compute2DCoords(query)
            Chem.MolToMolFile(query, os.path.join(args.out, f"{name}.mol"))
            smarts.write(f"{name} {pattern}\n")
    print(f"make_sdf: {args.records} records from {len(blocks)} structures in {args.out}")


if __name__ == "__main__":
    main()

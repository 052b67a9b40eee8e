"""How far the formulas and exact masses `qelchem info` prints agree with RDKit's, record by record.

  formula_agreement.py [--qelchem PATH] [--examples N] [FILE.sdf ...]

RDKit reads each record sanitised with its hydrogens kept and gives CalcMolFormula (isotopes
apart, D and T abbreviated) and CalcExactMolWt; the library's exact mass takes no electron mass
off for a charge, so RDKit's is compared with the electrons of the net charge added back. Records
only one side reads are counted apart. Without files, the files search_agreement.py uses (the
shared files, rdkit-data's SD files and its NCI SMILES file in Kekule form).

Differences that follow a rule of the library are counted under that rule:
- "Hill order without carbon": every symbol, H included, alphabetically (FH2O3P, as PubChem
  writes it), where RDKit puts H first (H2FO3P);
- "element table mass": the same formula, exact masses within 0.001, the package's element table
  having another mass for an element (Ce, V);
- "nuclide not known": a mass difference that no isotope has ([4C]); the library gives no exact
  mass, RDKit weighs the atom by its mass number;
- "RDKit's vanadium": RDKit's element data take 50V (0.25 % of vanadium) as its most common
  isotope, so RDKit weighs V 0.99680 light; the library weighs 51V (99.75 %).
Exits 1 when a difference is left that no rule explains.
"""
import re
import argparse
import json
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import rdMolDescriptors

import search_agreement

ELECTRON_MASS = 0.000548579909
VANADIUM_SHIFT = 50.9439595 - 49.9471585  # 51V against 50V
RULES = ("Hill order without carbon", "element table mass", "nuclide not known",
         "RDKit's vanadium")


def qel_facts(qelchem, path):
    """Record number -> (formula, exact mass) as qelchem info gives them."""
    out = subprocess.run([qelchem, "info", "--json", "--jobs", "1", path],
                         capture_output=True, text=True).stdout
    rows = map(json.loads, out.splitlines())
    return {r["index"]: (r["formula"], r["exact"]) for r in rows if r["formula"]}


def parts(formula):
    """The formula's parts as a sorted list, charge included, so that order does not count."""
    return sorted(re.findall(r"\[\d+[A-Z][a-z]?\]\d*|[A-Z][a-z]?\d*|[+-]\d*", formula))


def kind_of(formula, rformula, mass, rmass):
    """Which rule explains a difference, or what differs; None when nothing does."""
    if mass is None:
        return "nuclide not known" if re.search(r"\[\d+", formula) else "exact mass missing"
    if formula != rformula:
        same = parts(formula) == parts(rformula) and "C" not in re.findall(r"[A-Z][a-z]?", formula)
        return "Hill order without carbon" if same and abs(mass - rmass) < 1e-3 else "formula"
    if abs(mass - rmass) > 5e-5:
        vanadium = sum(int(n or 1) for n in re.findall(r"V(\d*)(?![a-z])", formula))
        if vanadium and abs(mass - rmass - vanadium * VANADIUM_SHIFT) < 1e-3:
            return "RDKit's vanadium"
        return "element table mass" if abs(mass - rmass) < 1e-3 else "exact mass"
    return None


def rdkit_facts(path):
    facts = {}
    for i, mol in enumerate(Chem.SDMolSupplier(path, sanitize=True, removeHs=False), start=1):
        if mol is None:
            continue
        charge = Chem.GetFormalCharge(mol)
        mass = rdMolDescriptors.CalcExactMolWt(mol) + charge * ELECTRON_MASS
        formula = rdMolDescriptors.CalcMolFormula(mol, separateIsotopes=True,
                                                  abbreviateHIsotopes=True)
        facts[i] = (formula, mass, Chem.MolToSmiles(mol))
    return facts


def compare(files, qelchem, examples):
    total, differ = 0, {}
    for path in files:
        ours, theirs = qel_facts(qelchem, path), rdkit_facts(path)
        both = sorted(set(ours) & set(theirs))
        print(f"{path}: {len(both)} records both read (RDKit {len(theirs)}, library {len(ours)})")
        for i in both:
            total += 1
            (formula, mass), (rformula, rmass, smiles) = ours[i], theirs[i]
            kind = kind_of(formula, rformula, mass, rmass)
            if kind:
                differ.setdefault(kind, []).append(
                    (os.path.basename(path), i, formula, rformula, mass, rmass, smiles))
    agree = total - sum(map(len, differ.values()))
    print(f"\n{agree} of {total} records agree on formula and exact mass")
    for kind, cases in differ.items():
        print(f"  {kind}: {len(cases)}")
        for name, i, formula, rformula, mass, rmass, smiles in cases[:examples]:
            ours = f"{mass:.5f}" if mass is not None else "no mass"
            print(f"    {name} #{i}: qelchem {formula} {ours}, RDKit {rformula} {rmass:.5f}: "
                  f"{smiles}")
    return all(kind in RULES for kind in differ)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qelchem", default=os.path.join(search_agreement.HERE, "..", "..",
                                                          "build", "tools", "qelchem"))
    parser.add_argument("--examples", type=int, default=5)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")
    with tempfile.TemporaryDirectory() as tmp:
        files = search_agreement.input_files(args.files, tmp)
        return 0 if compare(files, args.qelchem, args.examples) else 1


if __name__ == "__main__":
    sys.exit(main())

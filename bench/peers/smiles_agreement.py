"""How far the canonical SMILES `qelchem info` gives agree with RDKit's, and whether they stay the
same when the atoms of a record are numbered otherwise.

  smiles_agreement.py [--qelchem PATH] [--permutations N] [--random-smiles S] [--examples N]
                      [FILE.sdf ...]

Agreement: for every record both read (at most 63 atoms), RDKit's canonical SMILES of the
library's SMILES must equal RDKit's canonical SMILES of the record. Stereo is left out on both
sides: the library keeps stereo read from SMILES only, not the wedges and parities of molfiles.
Records only one side reads are counted apart. Differences are sorted into classes:
- "RDKit cannot read": RDKit refuses the library's SMILES (its message's first words follow);
- "hydrogens": the two molecular formulas differ (the valence models part);
- "bonds": same formula, different structure (aromaticity or bond orders part).
Invariance: each V2000 record is written again N times with its atoms shuffled (atom, bond and
"M  CHG/ISO/RAD" lines renumbered), and every copy must give the record's own canonical SMILES.
Stereo, through the Python module (build/python): RDKit's isomeric SMILES of each record is read
with qel.from_smiles; RDKit's canonical SMILES of the library's canonical SMILES must equal
RDKit's of the record, stereo included, and S random SMILES of the record (RDKit's doRandom, atoms
in another order each) must all give the library's one canonical text. Random SMILES whose stereo RDKit itself reads
otherwise (RDKit 2022.09 writes some ring-closure centres turned over) are left out and counted.
Without files, the files search_agreement.py uses (the shared files, rdkit-data's SD files and its
NCI SMILES file in Kekule form). Exits 1 below the target or on any permutation difference.
"""
import argparse
import collections
import os
import random
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import rdMolDescriptors

import search_agreement

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = 99.5
sys.path.insert(0, os.path.join(HERE, "..", "..", "build", "python"))
import qel  # noqa: E402 - the module built in this tree


def qel_smiles(qelchem, path):
    """Record number -> canonical SMILES as qelchem info gives it."""
    out = subprocess.run([qelchem, "info", "--tsv", "--smiles", "--jobs", "1", "--quiet", path],
                         capture_output=True, text=True, errors="replace").stdout
    rows = out.splitlines()
    if not rows:
        return {}
    column = rows[0].split("\t").index("smiles")
    result = {}
    for row in rows[1:]:
        fields = row.split("\t")
        if len(fields) > column:
            result[int(fields[0])] = fields[column]
    return result


def rdkit_canonical(mol):
    mol = Chem.Mol(mol)
    Chem.RemoveStereochemistry(mol)
    return Chem.MolToSmiles(mol)


def difference_class(qel, record):
    mol = Chem.MolFromSmiles(qel)
    if mol is None:
        raw = Chem.MolFromSmiles(qel, sanitize=False)
        if raw is None:
            return "RDKit cannot parse"
        try:
            Chem.SanitizeMol(raw)
        except Exception as e:  # noqa: BLE001 - RDKit raises several kinds
            return "RDKit cannot read: " + " ".join(str(e).split()[:4])
        return "RDKit cannot read"
    if rdMolDescriptors.CalcMolFormula(mol) != rdMolDescriptors.CalcMolFormula(record):
        return "hydrogens"
    return "bonds"


def records(path):
    """The SD file's records as text, each up to and including its $$$$ line."""
    text = open(path, errors="replace").read()
    parts = text.split("$$$$\n")
    return [p + "$$$$\n" for p in parts if p.strip()]


def renumbered_property(line, new):
    """An "M  CHG/ISO/RAD" line with its atom numbers mapped through new."""
    fields = line.split()
    count = int(fields[2])
    pairs = [(new[int(fields[3 + 2 * k])], fields[4 + 2 * k]) for k in range(count)]
    return line[:6] + f"{count:3d}" + "".join(f" {a:3d} {int(v):3d}" for a, v in pairs)


def permuted(record, rng):
    """The V2000 record with its atoms shuffled; None for another layout."""
    lines = record.split("\n")
    if len(lines) < 4 or "V2000" not in lines[3]:
        return None
    n, m = int(lines[3][0:3]), int(lines[3][3:6])
    atoms = lines[4:4 + n]
    order = list(range(n))
    rng.shuffle(order)  # new position k holds old atom order[k]
    new = {old + 1: k + 1 for k, old in enumerate(order)}
    out = lines[:4] + [atoms[old] for old in order]
    for line in lines[4 + n:4 + n + m]:
        a, b = int(line[0:3]), int(line[3:6])
        out.append(f"{new[a]:3d}{new[b]:3d}" + line[6:])
    for line in lines[4 + n + m:]:
        is_list = line[:6] in ("M  CHG", "M  ISO", "M  RAD")
        out.append(renumbered_property(line, new) if is_list else line)
    return "\n".join(out)


def permutation_check(args, path, qel, tmp):
    """Records whose shuffled copies gave another canonical SMILES, with an example each."""
    rng = random.Random(31)
    shuffled = os.path.join(tmp, "shuffled.sdf")
    origin = []
    with open(shuffled, "w") as f:
        for index, record in enumerate(records(path), start=1):
            if index not in qel:
                continue
            for _ in range(args.permutations):
                copy = permuted(record, rng)
                if copy is None:
                    break
                f.write(copy)
                origin.append(index)
    got = qel_smiles(args.qelchem, shuffled)
    differing = {}
    for k, index in enumerate(origin, start=1):
        if got.get(k) != qel[index]:
            differing.setdefault(index, (qel[index], got.get(k)))
    return len(set(origin)), differing


def stereo_check(args, path):
    """Records read from RDKit's isomeric SMILES: how many agree with RDKit, stereo included, and
    how many give one canonical text for all their random SMILES."""
    agree = stable = checked = misread = 0
    examples = []
    for mol in Chem.SDMolSupplier(path):
        if mol is None or mol.GetNumAtoms() > 63:
            continue
        isomeric = Chem.MolToSmiles(mol)
        try:
            ours = qel.from_smiles(isomeric).canonical_smiles
        except ValueError as e:
            examples.append(f"{isomeric}: {e}")
            checked += 1
            continue
        checked += 1
        theirs = Chem.MolFromSmiles(ours)
        if theirs is not None and Chem.MolToSmiles(theirs) == isomeric:
            agree += 1
        elif len(examples) < args.examples:
            examples.append(f"rdkit {isomeric}  qel {ours}")
        texts = {ours}
        for k in range(args.random_smiles):
            other = Chem.MolToSmiles(mol, doRandom=True)
            if Chem.CanonSmiles(other) != isomeric:
                misread += 1  # RDKit's random SMILES that RDKit itself reads otherwise
                continue
            try:
                texts.add(qel.from_smiles(other).canonical_smiles)
            except ValueError:
                texts.add(None)
        stable += len(texts) == 1
    print(f"  stereo: {agree}/{checked} agree with RDKit; {stable}/{checked} give one text over "
          f"{args.random_smiles} random SMILES ({misread} left out: RDKit reads them as another "
          "stereoisomer itself)")
    for e in examples[:args.examples]:
        print(f"    {e}")
    return agree, checked, checked - stable


def compare(args, path, tmp):
    qel = qel_smiles(args.qelchem, path)
    same, only_rdkit, classes = 0, 0, collections.defaultdict(list)
    supplier = Chem.SDMolSupplier(path)
    for index, mol in enumerate(supplier, start=1):
        if mol is None or mol.GetNumAtoms() > 63:
            continue
        if index not in qel:
            only_rdkit += 1
            continue
        theirs = rdkit_canonical(mol)
        ours = Chem.MolFromSmiles(qel[index])
        if ours is not None and rdkit_canonical(ours) == theirs:
            same += 1
        else:
            classes[difference_class(qel[index], mol)].append((index, qel[index], theirs))
    compared = same + sum(len(v) for v in classes.values())
    share = 100.0 * same / compared if compared else 100.0
    print(f"{path}: {same}/{compared} agree ({share:.2f} %), {only_rdkit} read by RDKit only")
    for kind, cases in sorted(classes.items()):
        print(f"  {kind}: {len(cases)}")
        for index, ours, theirs in cases[:args.examples]:
            print(f"    record {index}: qel {ours}  rdkit {theirs}")
    checked, differing = permutation_check(args, path, qel, tmp)
    print(f"  permutations: {checked - len(differing)}/{checked} records give one text over "
          f"{args.permutations} shuffles")
    for index, (first, other) in list(differing.items())[:args.examples]:
        print(f"    record {index}: {first} and {other}")
    stereo_same, stereo_checked, stereo_unstable = stereo_check(args, path)
    return (same + stereo_same, compared + stereo_checked,
            len(differing) + stereo_unstable)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qelchem",
                        default=os.path.join(HERE, "..", "..", "build", "tools", "qelchem"))
    parser.add_argument("--permutations", type=int, default=100)
    parser.add_argument("--random-smiles", type=int, default=20)
    parser.add_argument("--examples", type=int, default=5)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")
    same = compared = unstable = 0
    with tempfile.TemporaryDirectory() as tmp:
        files = search_agreement.input_files(args.files, tmp)
        for path in files:
            s, c, u = compare(args, path, tmp)
            same, compared, unstable = same + s, compared + c, unstable + u
    share = 100.0 * same / compared if compared else 100.0
    print(f"\nall files: {same}/{compared} agree ({share:.2f} %, target {TARGET} %); "
          f"{unstable} records change under permutation")
    return 0 if share >= TARGET and unstable == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

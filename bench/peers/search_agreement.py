"""How far `qelchem search` agrees with RDKit's SubstructMatch, record by record.

  search_agreement.py [--qelchem PATH] [--examples N] [--option=--as-written]
                      [--smiles FILE.smi ...] [FILE.sdf ...]

Each query is one molfile in Kekule form, given to both sides: qelchem reads it as its query
(aromatic rings perceived, bond types compared), RDKit sanitises it (aromaticity perceived) and
matches it against every sanitised record with SubstructMatch. Records are compared by their
place in the file; records only one side can read (more than 63 atoms, or a structure RDKit
refuses to sanitise) are counted apart. Without files, the shared data files, the SD files of
Debian's rdkit-data and its NCI SMILES file (written out in Kekule form) are used (apt-get
install python3-rdkit rdkit-data).

For every query the script prints the agreement and each kind of difference with examples
(record, name, SMILES), and exits 1 when some query agrees on less than 99.5 % of the records.
"""
import argparse
import glob
import hashlib
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = 99.5

DEFAULT_FILES = (sorted(glob.glob("/work/shared/data/*.sdf"))
                 + sorted(glob.glob("/usr/share/RDKit/**/*.sdf", recursive=True)))
# SMILES files are written out as SD files in Kekule form, the usual form of molfiles.
DEFAULT_SMILES = sorted(glob.glob("/usr/share/RDKit/Data/NCI/first_5K.smi"))

# Queries as atoms (symbol, charge) and bonds (1-based atom, atom, type), Kekule where aromatic.
QUERIES = {
    "benzene": (["C"] * 6, [(1, 2, 2), (2, 3, 1), (3, 4, 2), (4, 5, 1), (5, 6, 2), (6, 1, 1)]),
    "pyridine": (["N"] + ["C"] * 5,
                 [(1, 2, 2), (2, 3, 1), (3, 4, 2), (4, 5, 1), (5, 6, 2), (6, 1, 1)]),
    "naphthalene": (["C"] * 10, [(1, 2, 2), (2, 3, 1), (3, 4, 2), (4, 5, 1), (5, 6, 2),
                                 (6, 1, 1), (5, 7, 1), (7, 8, 2), (8, 9, 1), (9, 10, 2),
                                 (10, 6, 1)]),
    "thiophene": (["S"] + ["C"] * 4, [(1, 2, 1), (2, 3, 2), (3, 4, 1), (4, 5, 2), (5, 1, 1)]),
    "carboxylic acid": (["C", "C", "O", "O"], [(1, 2, 1), (2, 3, 2), (2, 4, 1)]),
    "amide": (["C", "C", "O", "N"], [(1, 2, 1), (2, 3, 2), (2, 4, 1)]),
    "ester": (["C", "C", "O", "O", "C"], [(1, 2, 1), (2, 3, 2), (2, 4, 1), (4, 5, 1)]),
    "nitro": (["C", ("N", 1), "O", ("O", -1)], [(1, 2, 1), (2, 3, 2), (2, 4, 1)]),
    "chlorobenzene": (["C"] * 6 + ["Cl"], [(1, 2, 2), (2, 3, 1), (3, 4, 2), (4, 5, 1),
                                           (5, 6, 2), (6, 1, 1), (1, 7, 1)]),
    "4-carbon chain": (["C"] * 4, [(1, 2, 1), (2, 3, 1), (3, 4, 1)]),
}

CHARGE_CODES = {0: 0, 1: 3, -1: 5}


def molfile(name, atoms, bonds):
    lines = [name, "  search_agreement", "",
             f"{len(atoms):3d}{len(bonds):3d}  0  0  0  0  0  0  0  0999 V2000"]
    for atom in atoms:
        symbol, charge = atom if isinstance(atom, tuple) else (atom, 0)
        lines.append(f"{0.0:10.4f}{0.0:10.4f}{0.0:10.4f} {symbol:<3} 0{CHARGE_CODES[charge]:3d}"
                     "  0  0  0  0  0  0  0  0  0  0")
    lines += [f"{a:3d}{b:3d}{t:3d}  0  0  0  0" for a, b, t in bonds]
    return "\n".join(lines + ["M  END", ""])


def distinct(files):
    """The files, each content once."""
    seen, kept = set(), []
    for f in files:
        digest = hashlib.sha256(open(f, "rb").read()).hexdigest()
        if digest not in seen:
            seen.add(digest)
            kept.append(f)
    return kept


def kekule_sd(smiles_file, out):
    """The SMILES file's molecules of at most 63 atoms as an SD file in Kekule form."""
    writer = Chem.SDWriter(out)
    writer.SetKekulize(True)
    for line in open(smiles_file):
        parts = line.split()
        mol = Chem.MolFromSmiles(parts[0]) if parts else None
        if mol is None or mol.GetNumAtoms() > 63:
            continue
        mol.SetProp("_Name", parts[1] if len(parts) > 1 else parts[0])
        writer.write(mol)
    writer.close()
    return out


def input_files(named, scratch):
    """The named files, or else the default SD files and the default SMILES files as Kekule SD
    files written into scratch; each content once."""
    files = distinct(named or DEFAULT_FILES)
    if not named:
        for k, smi in enumerate(DEFAULT_SMILES):
            out = os.path.join(scratch, f"{k}-{os.path.basename(smi)}.sdf")
            files.append(kekule_sd(smi, out))
    return files


def qel_readable(path):
    """Record numbers (1-based) the library reads: info lists every record it takes."""
    out = subprocess.run([ARGS.qelchem, "info", "--tsv", "--jobs", "1", path],
                         capture_output=True, text=True).stdout
    return {int(line.split("\t")[0]) for line in out.splitlines()[1:] if line}


def qel_hits(query_file, path):
    run = subprocess.run([ARGS.qelchem, "search", "--jobs", "1"] + ARGS.option + [query_file, path],
                         capture_output=True, text=True)
    if run.returncode not in (0, 2):
        sys.exit(f"qelchem search failed ({run.returncode}): {run.stderr}")
    return {int(line.split("\t")[1]) for line in run.stdout.splitlines() if line}


def qel_aromatic_bonds(path):
    """Record number -> aromatic bonds after perception (NAroBnd of qelchem fragments)."""
    out = subprocess.run([ARGS.qelchem, "fragments", "--tsv", "--jobs", "1", path],
                         capture_output=True, text=True).stdout.splitlines()
    column = out[0].split("\t").index("NAroBnd")
    return {int(f[0]): int(f[column]) for f in (line.split("\t") for line in out[1:])}


def compare_aromatic_bonds(data):
    """Records whose number of aromatic bonds differs: the perception's own differences, also
    where no query of the list shows them."""
    total, differ = 0, []
    for path, mols, both in data:
        ours = qel_aromatic_bonds(path)
        for i in both:
            theirs = sum(b.GetIsAromatic() for b in mols[i].GetBonds())
            total += 1
            if ours.get(i) != theirs:
                differ.append((path, i, mols[i], ours.get(i), theirs))
    print(f"\naromatic bonds per record: {total - len(differ)} of {total} records agree")
    for path, i, mol, ours, theirs in differ[:ARGS.examples]:
        print(f"    {os.path.basename(path)} #{i} {mol.GetProp('_Name')!r}: qelchem {ours}, "
              f"RDKit {theirs}: {Chem.MolToSmiles(mol)}")


def rdkit_records(path):
    """Record number -> sanitised molecule, for the records RDKit reads."""
    mols = {}
    for i, mol in enumerate(Chem.SDMolSupplier(path, sanitize=True), start=1):
        if mol is not None:
            mols[i] = mol
    return mols


def compare(files, tmp):
    worst = 100.0
    data = []
    for path in files:
        mols = rdkit_records(path)
        both = sorted(qel_readable(path) & set(mols))
        data.append((path, mols, both))
        print(f"{path}: {len(both)} records both read "
              f"(RDKit {len(mols)}, library {len(qel_readable(path))})")
    compare_aromatic_bonds(data)
    for name, (atoms, bonds) in QUERIES.items():
        block = molfile(name, atoms, bonds)
        query_file = os.path.join(tmp, name.replace(" ", "_") + ".mol")
        with open(query_file, "w") as f:
            f.write(block)
        query = Chem.MolFromMolBlock(block)
        total, differ, hits = 0, {}, [0, 0]
        for path, mols, both in data:
            ours = qel_hits(query_file, path)
            for i in both:
                theirs = mols[i].HasSubstructMatch(query)
                total += 1
                hits[0] += i in ours
                hits[1] += theirs
                if (i in ours) != theirs:
                    kind = "RDKit only" if theirs else "qelchem only"
                    differ.setdefault(kind, []).append((path, i, mols[i]))
        agree = 100.0 * (total - sum(map(len, differ.values()))) / max(total, 1)
        worst = min(worst, agree)
        print(f"\n{name}: {agree:.2f} % of {total} records agree "
              f"(hits: qelchem {hits[0]}, RDKit {hits[1]})")
        for kind, cases in differ.items():
            print(f"  {kind}: {len(cases)}")
            for path, i, mol in cases[:ARGS.examples]:
                print(f"    {os.path.basename(path)} #{i} {mol.GetProp('_Name')!r}: "
                      f"{Chem.MolToSmiles(mol)}")
    return worst


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qelchem", default=os.path.join(HERE, "..", "..", "build", "tools", "qelchem"))
    parser.add_argument("--examples", type=int, default=5)
    parser.add_argument("--option", action="append", default=[],
                        help="passed on to qelchem search (--as-written shows what perception "
                             "gains)")
    parser.add_argument("--smiles", action="append", default=[],
                        help="a SMILES file to compare on, written out in Kekule form")
    parser.add_argument("files", nargs="*")
    ARGS = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")
    defaults = not ARGS.files and not ARGS.smiles
    with tempfile.TemporaryDirectory() as tmp:
        files = distinct(ARGS.files or (DEFAULT_FILES if defaults else []))
        for k, smi in enumerate(ARGS.smiles or (DEFAULT_SMILES if defaults else [])):
            files.append(kekule_sd(smi, os.path.join(tmp, f"{k}-{os.path.basename(smi)}.sdf")))
        worst = compare(files, tmp)
    print(f"\nlowest agreement {worst:.2f} % (target {TARGET} %)")
    return 0 if worst >= TARGET else 1


if __name__ == "__main__":
    sys.exit(main())

"""Makes docs/depict-contact-sheet.png: twelve records drawn by the qel package's depiction
beside RDKit's MolDraw2DCairo drawings of the same records, both 300 x 200.

  PYTHONPATH=build/python /usr/bin/python3 docs/depict_contact_sheet.py
"""
import io
import os
import warnings

import qel
from PIL import Image, ImageDraw, ImageFont
from rdkit import Chem, RDLogger
from rdkit.Chem.Draw import rdMolDraw2D

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.path.join(HERE, "..", "tests", "data", "sdf")
RDKIT = "/usr/share/RDKit"
# (file, record index): rings, charges, stereo bonds, counter-ions, explicit hydrogens, long
# chains and heteroatoms at chain ends.
CHOSEN = [
    (f"{SHARED}/bzr.sdf", 1),
    (f"{SHARED}/bzr.sdf", 3),
    (f"{SHARED}/bzr.sdf", 12),
    (f"{SHARED}/bzr.sdf", 120),
    (f"{RDKIT}/Projects/DbCLI/testData/pubchem.200.sdf", 2),
    (f"{RDKIT}/Projects/DbCLI/testData/pubchem.200.sdf", 11),
    (f"{RDKIT}/Projects/DbCLI/testData/pubchem.200.sdf", 40),
    (f"{RDKIT}/Projects/DbCLI/testData/pubchem.200.sdf", 77),
    (f"{RDKIT}/Data/NCI/first_200.props.sdf", 5),
    (f"{RDKIT}/Data/NCI/first_200.props.sdf", 21),
    (f"{RDKIT}/Data/NCI/first_200.props.sdf", 64),
    (f"{SHARED}/cdk2.sdf", 1),
]
W, H, LABEL = 300, 200, 18


def qel_record(path, index):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for record in qel.read(path, format="sd"):
            if record.index == index:
                return record
    raise LookupError(f"{path}: no record {index}")


def rdkit_picture(path, index):
    supplier = Chem.SDMolSupplier(path, sanitize=False, removeHs=False)
    mol = supplier[index - 1]
    mol.UpdatePropertyCache(False)
    drawer = rdMolDraw2D.MolDraw2DCairo(W, H)
    drawer.DrawMolecule(mol)
    drawer.FinishDrawing()
    return Image.open(io.BytesIO(drawer.GetDrawingText())).convert("RGB")


def main():
    RDLogger.DisableLog("rdApp.*")
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12)
    columns = 3
    rows = (len(CHOSEN) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * 2 * W + (columns - 1) * 16, rows * (H + LABEL)), "white")
    pen = ImageDraw.Draw(sheet)
    for i, (path, index) in enumerate(CHOSEN):
        record = qel_record(path, index)
        ours = Image.open(io.BytesIO(record.draw(format="png", size=(W, H)))).convert("RGB")
        x = (i % columns) * (2 * W + 16)
        y = (i // columns) * (H + LABEL)
        sheet.paste(ours, (x, y + LABEL))
        sheet.paste(rdkit_picture(path, index), (x + W, y + LABEL))
        name = record.name[:40] or f"record {index}"
        pen.text((x + 4, y + 2), f"qel: {name}", fill="black", font=font)
        pen.text((x + W + 4, y + 2), "RDKit", fill="gray", font=font)
        pen.line([(x + W, y + LABEL), (x + W, y + LABEL + H)], fill=(220, 220, 220))
    sheet.save(os.path.join(HERE, "depict-contact-sheet.png"))


if __name__ == "__main__":
    main()

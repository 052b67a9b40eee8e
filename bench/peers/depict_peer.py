"""Structure pictures side by side: the depiction of the qel package against RDKit's
MolDraw2DCairo, on the same records, in one process.

  PYTHONPATH=build/python /usr/bin/python3 bench/peers/depict_peer.py [--size WxH] [FILE...]

For each file: records drawn by both, milliseconds per 300 x 200 PNG picture of each (the best
of three rounds), and the checks of the qel pictures: pictures with ink on the border (a label
cut off), pictures of records without explicit hydrogens where the labels of two atoms overlap
(the ink boxes of their text, from the SVG that `qelchem draw --layout` writes, so records with
3D coordinates are drawn from a 2D layout), and SVG documents xmllint refuses. Records without
2D coordinates are left out of the other columns. Without files: the shared files and the SD files
of the RDKit data package (rdkit-data).
"""
import argparse
import io
import os
import re
import subprocess
import sys
import tempfile
import time
import warnings
import xml.etree.ElementTree as ET

import qel
from PIL import Image, ImageFont
from rdkit import Chem, RDLogger
from rdkit.Chem.Draw import rdMolDraw2D

ROUNDS = 3
HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = [os.path.join("/work/shared/data", f)
          for f in ("bzr.sdf", "cdk2.sdf", "egfr.sdf", "ring_cases.sdf")]
SVG = "{http://www.w3.org/2000/svg}"


def rdkit_data_files():
    """The SD files the rdkit-data package installs (none when it is not installed)."""
    run = subprocess.run(["dpkg", "-L", "rdkit-data"], capture_output=True, text=True)
    return sorted(line for line in run.stdout.splitlines() if line.endswith(".sdf"))


def paired_records(path):
    """(qel record, RDKit molecule) pairs for the records both read and qel can draw."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        ours = {r.index: r for r in qel.read(path, format="sd")}
    pairs = []
    for index, mol in enumerate(Chem.ForwardSDMolSupplier(path, sanitize=False, removeHs=False),
                                start=1):
        record = ours.get(index)
        if mol is None or record is None or record._repr_svg_() is None:
            continue
        mol.UpdatePropertyCache(False)
        pairs.append((record, mol))
    return pairs


def best_time(draw_all):
    best = float("inf")
    for _ in range(ROUNDS):
        start = time.perf_counter()
        draw_all()
        best = min(best, time.perf_counter() - start)
    return best


def rdkit_png(mol, width, height):
    drawer = rdMolDraw2D.MolDraw2DCairo(width, height)
    drawer.DrawMolecule(mol)
    drawer.FinishDrawing()
    return drawer.GetDrawingText()


def border_ink(png):
    image = Image.open(io.BytesIO(png)).convert("RGB")
    w, h = image.size
    edge = [(x, 0) for x in range(w)] + [(x, h - 1) for x in range(w)] + \
        [(0, y) for y in range(h)] + [(w - 1, y) for y in range(h)]
    return any(image.getpixel(p) != (255, 255, 255) for p in edge)


class LabelBoxes:
    """Ink boxes of the SVG's text runs, measured with the font the SVG names."""

    def __init__(self):
        self.fonts = {}

    def box(self, text):
        family = text.get("font-family", "DejaVu Sans").split(",")[0].strip()
        if family not in self.fonts:
            path = subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True,
                                  text=True).stdout
            self.fonts[family] = ImageFont.truetype(path, 100)
        size = float(text.get("font-size")) / 100
        left, top, right, bottom = self.fonts[family].getbbox(text.text or "", anchor="ls")
        x, y = float(text.get("x")), float(text.get("y"))
        return (x + left * size, y + top * size, x + right * size, y + bottom * size)

    def overlapping(self, svg_path):
        """Pairs of atoms whose labels' ink overlaps."""
        runs = []
        for group in ET.parse(svg_path).getroot().iter(SVG + "g"):
            atom = group.get("id", "")
            if "atom-" in atom:
                runs += [(atom, self.box(t)) for t in group.iter(SVG + "text")]
        return sum(1 for i, (a, p) in enumerate(runs) for b, q in runs[i + 1:]
                   if a != b and p[0] < q[2] and q[0] < p[2] and p[1] < q[3] and q[1] < p[3])


def svg_checks(qelchem, path, pairs):
    """(SVG documents xmllint refuses, pictures of records without explicit hydrogens whose
    labels overlap), for the pictures `qelchem draw --layout` makes: records with 3D
    coordinates are drawn from a 2D layout."""
    plain = {record.index for record, mol in pairs
             if all(atom.GetAtomicNum() != 1 for atom in mol.GetAtoms())}
    boxes = LabelBoxes()
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([qelchem, "draw", "--layout", "--quiet", "--to", "svg", "-o", folder, path],
                       check=True, capture_output=True)
        names = [os.path.join(folder, n) for n in sorted(os.listdir(folder))]
        overlapping = sum(1 for n in names if int(re.match(r"\d+", os.path.basename(n)).group()) in plain
                          and boxes.overlapping(n) > 0)
        run = subprocess.run(["xmllint", "--noout"] + names, capture_output=True, text=True)
        return len({line.split(":")[0] for line in run.stderr.splitlines() if line}), overlapping


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--size", default="300x200")
    ap.add_argument("--qelchem", default=os.path.join(HERE, "..", "..", "build", "tools", "qelchem"))
    ap.add_argument("files", nargs="*")
    args = ap.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    RDLogger.DisableLog("rdApp.*")
    print(f"{'file':32} {'records':>7} {'qel ms':>7} {'RDKit ms':>8} {'ratio':>6} "
          f"{'cut (natural)':>13} {'cut (fixed)':>11} {'labels over':>11} {'bad SVG':>7}")
    for path in args.files or SHARED + rdkit_data_files():
        pairs = paired_records(path)
        if not pairs:
            continue
        records = [r for r, _ in pairs]
        ours = best_time(lambda: [r.draw(format="png", size=(width, height)) for r in records])
        theirs = best_time(lambda: [rdkit_png(m, width, height) for _, m in pairs])
        cut_natural = sum(border_ink(r.draw(format="png")) for r in records)
        cut_fixed = sum(border_ink(r.draw(format="png", size=(width, height))) for r in records)
        invalid, overlapping = svg_checks(args.qelchem, path, pairs)
        n = len(pairs)
        name = os.path.join(os.path.basename(os.path.dirname(path)), os.path.basename(path))
        print(f"{name:32} {n:7d} {1000 * ours / n:7.2f} "
              f"{1000 * theirs / n:8.2f} {theirs / ours:6.1f} {cut_natural:13d} {cut_fixed:11d} "
              f"{overlapping:11d} {invalid:7d}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

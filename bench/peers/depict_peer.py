"""Structure pictures side by side: the depiction of the qel package against RDKit's
MolDraw2DCairo, on the same records, in one process.

  PYTHONPATH=build/python /usr/bin/python3 bench/peers/depict_peer.py [--size WxH] FILE...

For each file: records drawn by both, milliseconds per 300 x 200 PNG picture of each (the best
of three rounds), and the checks of the qel pictures: pictures with ink on the border (a label
cut off), and SVG documents xmllint refuses. Records without 2D coordinates are left out of
both columns.
"""
import argparse
import io
import os
import subprocess
import sys
import tempfile
import time
import warnings

import qel
from PIL import Image
from rdkit import Chem, RDLogger
from rdkit.Chem.Draw import rdMolDraw2D

ROUNDS = 3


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


def invalid_svgs(records):
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for i, record in enumerate(records):
            names.append(os.path.join(folder, f"{i}.svg"))
            record.draw(names[-1])
        run = subprocess.run(["xmllint", "--noout"] + names, capture_output=True, text=True)
        return len({line.split(":")[0] for line in run.stderr.splitlines() if line})


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--size", default="300x200")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    RDLogger.DisableLog("rdApp.*")
    print(f"{'file':28} {'records':>7} {'qel ms':>7} {'RDKit ms':>8} {'ratio':>6} "
          f"{'cut (natural)':>13} {'cut (fixed)':>11} {'bad SVG':>7}")
    for path in args.files:
        pairs = paired_records(path)
        if not pairs:
            continue
        records = [r for r, _ in pairs]
        ours = best_time(lambda: [r.draw(format="png", size=(width, height)) for r in records])
        theirs = best_time(lambda: [rdkit_png(m, width, height) for _, m in pairs])
        cut_natural = sum(border_ink(r.draw(format="png")) for r in records)
        cut_fixed = sum(border_ink(r.draw(format="png", size=(width, height))) for r in records)
        n = len(pairs)
        print(f"{os.path.basename(path):28} {n:7d} {1000 * ours / n:7.2f} "
              f"{1000 * theirs / n:8.2f} {theirs / ours:6.1f} {cut_natural:13d} {cut_fixed:11d} "
              f"{invalid_svgs(records):7d}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Times the library against RDKit and Open Babel on the same generated SD file, each task as
whole processes, and prints one table of records per second and ratios.

Times are the CPU time (user + system) of the processes, the best of a few runs: the machine is
shared, and wall-clock times would measure the neighbours as much as the tools.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"


def timed(cmds, runs):
    """Best total CPU seconds of a list of commands run one after the other, and their output."""
    best, outputs = None, []
    for _ in range(runs):
        before = os.times()
        outputs = []
        for cmd in cmds:
            res = subprocess.run(cmd, capture_output=True, text=True)
            if res.returncode != 0:
                sys.exit(f"peers: {' '.join(cmd)} failed ({res.returncode}):\n{res.stderr[-2000:]}")
            outputs.append(res.stdout + res.stderr)
        after = os.times()
        used = (after.children_user - before.children_user) + (
            after.children_system - before.children_system)
        best = used if best is None else min(best, used)
    return best, outputs


def tasks(args, data, queries, scratch):
    """Task name -> records -> tool -> list of commands (None: the tool has no such task here)."""
    sdf = os.path.join(data, "peers.sdf")
    draw_sdf = os.path.join(data, "draw.sdf")
    qel = os.path.join(args.build, "bench", "peers", "qelpeer")
    qelchem = os.path.join(args.build, "tools", "qelchem")
    rdkit = [PYTHON, os.path.join(HERE, "rdkit_peer.py")]
    # The Python package as built beside the programs, when it was.
    has_python = bool(glob.glob(os.path.join(args.build, "python", "qel", "_qel*.so")))
    qel_python = has_python and [PYTHON, os.path.join(HERE, "qel_python_peer.py")]
    mols = [os.path.join(data, f"{name}.mol") for name, _ in queries]
    smarts = [pattern for _, pattern in queries]
    has_draw = subprocess.run([qelchem, "draw", "--help"], capture_output=True).returncode == 0
    ob = shutil.which("obabel")
    draw_dir = lambda tool: os.path.join(scratch, tool)  # noqa: E731
    return [
        ("read + formula + weight", args.records, {
            "qel": [[qel, "read", sdf]],
            "qel Python": qel_python and [qel_python + ["read", sdf]],
            "RDKit": [rdkit + ["read", sdf]],
            "Open Babel": ob and [[ob, "-isdf", sdf, "-otxt", "--append", "formula MW",
                                   "-O", os.devnull]],
        }),
        ("+ ring set", args.records, {
            "qel": [[qel, "rings", sdf]],
            "qel Python": qel_python and [qel_python + ["rings", sdf]],
            "RDKit": [rdkit + ["rings", sdf]],
            # Aromaticity perception needs the ring set, and is what Open Babel offers for it.
            "Open Babel": ob and [[ob, "-isdf", sdf, "-otxt", "--append", "formula MW abonds",
                                   "-O", os.devnull]],
        }),
        (f"screening, {len(queries)} queries", args.records, {
            "qel": [[qel, "screen", sdf] + mols],
            "qel Python": qel_python and [qel_python + ["screen", sdf] + mols],
            "RDKit": [rdkit + ["screen", sdf] + smarts],
            # One query per process: the command line filters by one pattern.
            "Open Babel": ob and [[ob, "-isdf", sdf, "-onul", "-s", p] for p in smarts],
        }),
        ("drawing, 300x200 PNG", args.draw_records, {
            "qel": has_draw and [[qelchem, "draw", draw_sdf, "-o", draw_dir("qel"),
                                  "--size", "300x200"]],
            "qel Python": None,
            "RDKit": [rdkit + ["draw", draw_sdf, draw_dir("RDKit")]],
            # Open Babel's command line writes only the first of several PNGs as a picture (the
            # others get the molfile text), and one process per record would time start-ups.
            "Open Babel": None,
        }),
    ]


def png_count(folder):
    """Files in folder that are PNG pictures."""
    count = 0
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            count += f.read(8) == b"\x89PNG\r\n\x1a\n"
    return count


def summary(outputs):
    """The result line of each command, so that disagreeing tools show."""
    keep = []
    for text in outputs:
        lines = [l for l in text.splitlines() if l.startswith("records") or "converted" in l]
        keep.append(lines[-1] if lines else "")
    return "; ".join(l for l in keep if l)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--records", type=int, default=20000)
    ap.add_argument("--draw-records", type=int, default=1000)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--shared", default=os.path.join(HERE, "..", "..", "..", "shared", "data"))
    args = ap.parse_args()
    data = os.path.join(args.build, "bench-data", "peers")
    subprocess.run([PYTHON, os.path.join(HERE, "make_sdf.py"), "--records", str(args.records),
                    "--draw-records", str(args.draw_records), "--out", data,
                    "--shared", args.shared], check=True)
    with open(os.path.join(data, "queries.smarts")) as f:
        queries = [tuple(line.split()) for line in f if line.strip()]
    tools = ["qel", "qel Python", "RDKit", "Open Babel"]
    os.environ["PYTHONPATH"] = os.pathsep.join(
        [os.path.abspath(os.path.join(args.build, "python"))] +
        [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])
    rows = []
    with tempfile.TemporaryDirectory() as scratch:
        for tool in tools:
            os.makedirs(os.path.join(scratch, tool))
        for name, records, cmds in tasks(args, data, queries, scratch):
            rates = {}
            for tool in tools:
                if not cmds[tool]:
                    continue
                seconds, outputs = timed(cmds[tool], args.runs)
                rates[tool] = records / seconds if seconds > 0 else float("inf")
                note = summary(outputs)
                if name.startswith("drawing"):
                    note += f"; {png_count(os.path.join(scratch, tool))} PNG files"
                print(f"  {name:28} {tool:11} {seconds:8.3f} s  {note}", flush=True)
            rows.append((name, records, rates))
    print_table(rows, tools)


def print_table(rows, tools):
    # The library against each other tool, and the Python package against RDKit's Python.
    pairs = [("qel", p) for p in tools[1:]] + [("qel Python", "RDKit")]
    head = f"{'task':28} {'records':>8}" + "".join(f" {t + ' rec/s':>16}" for t in tools)
    head += "".join(f" {a.replace('qel Python', 'Py') + '/' + b:>14}" for a, b in pairs)
    print()
    print(head)
    print("-" * len(head))
    for name, records, rates in rows:
        line = f"{name:28} {records:8d}"
        line += "".join(f" {rates[t]:16,.0f}" if t in rates else f" {'-':>16}" for t in tools)
        for a, b in pairs:
            ok = a in rates and b in rates
            line += f" {rates[a] / rates[b]:13.1f}x" if ok else f" {'-':>14}"
        print(line)
    print("\nrecords/s = records / CPU seconds (user + system) of the whole processes, best of runs")


if __name__ == "__main__":
    main()

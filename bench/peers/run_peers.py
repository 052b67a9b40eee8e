"""Times the library against RDKit and Open Babel (their C++ libraries, as Debian ships them) on
the same SD file, each task as whole processes, and prints the performance table.

Every task first runs each tool once listing its result per record (atoms, or hits); a tool
that disagrees with the library is reported and not timed. Times are the CPU time (user +
system, from getrusage, in microseconds) of each whole process; each figure is the median of
the runs, the tools alternating within each round. The load average is printed with the table:
on a shared machine the figures are only as good as the quiet they were taken in.
"""
import argparse
import datetime
import glob
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# A six-membered carbon ring, as connectivity: the library's query as a molfile, the peers' as
# SMARTS with any-bonds (the library's search is told to take any bond as written).
RING_SMARTS = "[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]~1"
RING_MOLFILE = "\n".join(
    ["ring", "  peers", ""]
    + ["  6  6  0  0  0  0  0  0  0  0999 V2000"]
    + [f"{0.0:10.4f}{0.0:10.4f}{0.0:10.4f} C   0  0  0  0  0  0  0  0  0  0  0  0"] * 6
    + [f"{a:3d}{a % 6 + 1:3d}  1  0  0  0  0" for a in range(1, 7)]
    + ["M  END", ""])


def make_input(shared, records, out):
    """The shared SD files' records that every tool can hold (the library's tables take 63
    atoms), repeated until there are at least `records` of them; returns their number."""
    kept = []
    for name in sorted(n for n in os.listdir(shared) if n.endswith(".sdf")):
        with open(os.path.join(shared, name)) as f:
            for record in f.read().split("$$$$\n"):
                lines = record.split("\n")
                if len(lines) > 3 and lines[3][:3].strip().isdigit() and int(lines[3][:3]) <= 63:
                    kept.append(record + "$$$$\n")
    copies = max(1, -(-records // len(kept)))
    with open(out, "w") as f:
        for _ in range(copies):
            f.writelines(kept)
    return copies * len(kept)


def run(cmd, ok=(0,)):
    """CPU microseconds (user + system) of one whole process, and its output."""
    cpu, _, text = run_timed(cmd, ok)
    return cpu, text


def run_timed(cmd, ok=(0,)):
    """CPU and wall-clock microseconds of one whole process, and its output."""
    with tempfile.TemporaryFile() as out:
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        out.seek(0)
        text = out.read().decode()
    if os.waitstatus_to_exitcode(status) not in ok:
        sys.exit(f"peers: {' '.join(cmd)} failed ({status})")
    return round((usage.ru_utime + usage.ru_stime) * 1e6), round(wall * 1e6), text


def version(package):
    res = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                         text=True)
    return res.stdout or "not installed"


def machine():
    model = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--records", type=int, default=20000)
    ap.add_argument("--draw-records", type=int, default=200)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--shared", default=os.path.join(HERE, "..", "..", "tests", "data", "sdf"))
    args = ap.parse_args()
    peers_dir = os.path.join(args.build, "bench", "peers")
    data = os.path.join(args.build, "bench-data", "peers")
    os.makedirs(data, exist_ok=True)
    sdf = os.path.join(data, "peers.sdf")
    records = make_input(args.shared, args.records, sdf)
    query = os.path.join(data, "ring.mol")
    with open(query, "w") as f:
        f.write(RING_MOLFILE)

    exe = {name: os.path.join(peers_dir, name)
           for name in ("qelpeer", "rdkit_peer", "openbabel_peer")}
    tools = [("qel", [exe["qelpeer"]]),
             ("RDKit", [exe["rdkit_peer"]]),
             ("RDKit sanitising", [exe["rdkit_peer"], "--sanitize"]),
             ("Open Babel", [exe["openbabel_peer"]])]
    tools = [(name, cmd) for name, cmd in tools if os.access(cmd[0], os.X_OK)]
    # The Python package as built beside the programs, when it was.
    package = os.path.join(args.build, "python")
    if glob.glob(os.path.join(package, "qel", "_qel*.so")):
        os.environ["PYTHONPATH"] = os.path.abspath(package)
        tools.insert(1, ("qel Python", ["/usr/bin/python3",
                                        os.path.join(HERE, "qel_python_peer.py")]))
    # RDKit's Python module, the peer of the Python column only.
    if subprocess.run(["/usr/bin/python3", "-c", "import rdkit"], capture_output=True).returncode == 0:
        tools.append(("RDKit Python", ["/usr/bin/python3",
                                       os.path.join(HERE, "rdkit_python_peer.py")]))
    names = [name for name, _ in tools]

    scratch = tempfile.mkdtemp(prefix="qel-peers-")
    tasks = [
        ("read", records, lambda t: ["read", sdf]),
        ("read + formula + weight", records, lambda t: ["formula", sdf]),
        ("read + formula + weight + ring set", records, lambda t: ["rings", sdf]),
        ("screening one query", records,
         lambda t: ["screen", sdf, query if t.startswith("qel") else RING_SMARTS]),
        (f"drawing {args.draw_records} to 300x200 PNG", args.draw_records,
         lambda t: ["draw", sdf, os.path.join(scratch, t.replace(" ", "_")),
                    str(args.draw_records)]),
    ]
    rows = []
    try:
        for title, count, argv in tasks:
            drawing = title.startswith("drawing")
            agreeing, notes = agreement(tools, argv, drawing, scratch)
            timings = {n: [] for n, _ in agreeing}
            for _ in range(args.runs):
                for n, c in agreeing:
                    if drawing:  # every run writes into an empty folder, none replaces files
                        empty_folder(os.path.join(scratch, n.replace(" ", "_")))
                    timings[n].append(run(c + argv(n))[0])
            rates = {n: count / (statistics.median(t) / 1e6) for n, t in timings.items()}
            rows.append((title, count, rates, notes))
            print(f"  {title}: " + ", ".join(f"{n} {statistics.median(t)} us"
                                             for n, t in timings.items()), flush=True)
        cli = command_line(args, sdf, query, scratch, rows)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print_table(rows, names, records, args)
    print_command_line(cli)


def command_line(args, sdf, query, scratch, rows):
    """qelchem doing the tasks users run it for, with one job and with one per core, beside
    the library loop and RDKit doing the same work. A run's records and hits must equal the
    library loop's before it is timed; times are wall-clock (the point of jobs) and CPU."""
    qelchem = os.path.join(args.build, "tools", "qelchem")
    if not os.access(qelchem, os.X_OK):
        return []
    summary = {}
    for task in ("rings", "screen"):
        text = run([os.path.join(args.build, "bench", "peers", "qelpeer"), task, sdf]
                   + ([query] if task == "screen" else []))[1]
        fields = text.split()
        summary[task] = dict(zip(fields[::2], (int(float(v)) for v in fields[1::2])))
    accepted = summary["rings"]["records"] - summary["rings"]["refused"]
    draw_sdf = os.path.join(scratch, "draw.sdf")
    with open(sdf) as f:
        first = f.read().split("$$$$\n")[:args.draw_records]
    with open(draw_sdf, "w") as out:
        out.writelines(record + "$$$$\n" for record in first)
    cores = os.cpu_count()
    peer_rates = {title: rates for title, _, rates, _ in rows}
    qelpeer = os.path.join(args.build, "bench", "peers", "qelpeer")
    loop_folder = os.path.join(scratch, "loop")
    tasks = [
        ("info: formula, weights, ring set", accepted,
         "read + formula + weight + ring set", ["info", "--tsv", sdf],
         lambda out: len(out.splitlines()) - 1, [qelpeer, "rings", sdf]),
        ("search one query", summary["screen"]["hits"], "screening one query",
         ["search", "--count", "--any-bond", "--as-written", query, sdf],
         lambda out: int(out.split()[-1]), [qelpeer, "screen", sdf, query]),
        (f"draw {args.draw_records} to 300x200 PNG", args.draw_records,
         f"drawing {args.draw_records} to 300x200 PNG",
         ["draw", draw_sdf, "-o", os.path.join(scratch, "cli"), "--size", "300x200"],
         lambda out: len(png_sizes(os.path.join(scratch, "cli"))),
         [qelpeer, "draw", draw_sdf, loop_folder, str(args.draw_records)]),
    ]
    result = []
    for title, expected, peer_task, argv, produced, loop in tasks:
        jobs = (1, cores)
        timings = {j: [] for j in jobs}
        side_by_side = []
        over_loop = []  # one job's CPU over the loop's, round by round
        for r in range(args.runs + 1):
            for j in jobs:
                empty_folder(os.path.join(scratch, "cli"))
                cpu, wall, out = run_timed([qelchem] + argv + ["--jobs", str(j)], ok=(0, 2))
                if r == 0 and produced(out) != expected:
                    sys.exit(f"peers: qelchem {argv[0]} gave {produced(out)} results, "
                             f"the library loop {expected}")
                if r > 0:
                    timings[j].append((cpu, wall))
            if r > 0:
                empty_folder(loop_folder)
                over_loop.append(timings[1][-1][0] / run(loop)[0])
                side_by_side.append(run_side_by_side(qelchem, argv, cores, scratch))
        count = args.draw_records if argv[0] == "draw" else summary["rings"]["records"]
        ceiling = cores * statistics.median(w for _, w in timings[1]) / statistics.median(
            side_by_side)
        result.append((title, count, jobs, timings, ceiling, statistics.median(over_loop),
                       peer_rates.get(peer_task, {})))
        print(f"  qelchem {argv[0]}: " + ", ".join(
            f"{j} jobs {statistics.median(w for _, w in t)} us wall"
            for j, t in timings.items()), flush=True)
    return result


def run_side_by_side(qelchem, argv, count, scratch):
    """Wall-clock microseconds of `count` one-job runs started together, until the last ends:
    what the machine gives several processes at once, the ceiling of what jobs can gain. Each
    run writes into a folder of its own."""
    commands = []
    for k in range(count):
        folder = os.path.join(scratch, f"cli{k}")
        empty_folder(folder)
        own = [folder if a == os.path.join(scratch, "cli") else a for a in argv]
        commands.append([qelchem] + own + ["--jobs", "1"])
    start = time.perf_counter()
    procs = [subprocess.Popen(c, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
             for c in commands]
    for p in procs:
        p.wait()
    return round((time.perf_counter() - start) * 1e6)


def print_command_line(result):
    if not result:
        return
    cores = os.cpu_count()
    print()
    print(f"The command line (qelchem, median of the runs): records/s by wall-clock time with one "
          f"job and with {cores} (one per core); \"CPU\" is the one-job run's CPU time against the "
          f"library loop doing the same work, run in the same rounds (the median of the rounds' "
          f"ratios); RDKit is the unsanitising peer of the table above. "
          f"\"Ceiling\" is what {cores} one-job runs started together gain over one run alone "
          f"(the same measure as {cores} jobs / 1 job): what this machine gives at the time, "
          f"which no number of jobs can pass.")
    print()
    print(f"| command | records | 1 job rec/s | {cores} jobs rec/s | {cores} jobs / 1 job | "
          f"ceiling | CPU: qelchem / library loop | {cores} jobs / RDKit |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for title, count, jobs, timings, ceiling, over_loop, peers in result:
        wall = {j: count / (statistics.median(w for _, w in t) / 1e6) for j, t in timings.items()}
        many = wall.get(cores)
        best = many or wall[1]
        cells = [f"{wall[1]:,.0f}", f"{many:,.0f}" if many else "-",
                 f"{many / wall[1]:.2f}x" if many else "-", f"{ceiling:.2f}x",
                 f"{over_loop:.2f}x",
                 f"{best / peers['RDKit']:.1f}x" if "RDKit" in peers else "-"]
        print(f"| {title} | {count:,} | " + " | ".join(cells) + " |")


def agreement(tools, argv, drawing, scratch):
    """The tools whose per-record results match the library's, and notes on the others."""
    results, notes = {}, {}
    for name, cmd in tools:
        if drawing:
            folder = os.path.join(scratch, name.replace(" ", "_"))
            empty_folder(folder)
            run(cmd + argv(name))
            results[name] = sorted(png_sizes(folder))
        else:
            text = run(cmd + ["--list"] + argv(name))[1]
            results[name] = [l for l in text.splitlines() if not l.startswith("records")]
    base = results.get("qel")
    agreeing = []
    for name, cmd in tools:
        same = (len(results[name]) == len(base)) if drawing else results[name] == base
        if same:
            agreeing.append((name, cmd))
        else:
            differ = sum(a != b for a, b in zip(results[name], base))
            notes[name] = (f"disagrees ({len(results[name])} results against {len(base)}, "
                           f"{differ} differ): not timed")
            print(f"  {name}: {notes[name]}", flush=True)
    return agreeing, notes


def empty_folder(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


def png_sizes(folder):
    sizes = []
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            if f.read(8) == b"\x89PNG\r\n\x1a\n":
                sizes.append(os.path.getsize(os.path.join(folder, name)))
    return sizes


def print_table(rows, names, records, args):
    load = " ".join(f"{x:.2f}" for x in os.getloadavg())
    print()
    print(f"Measured {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC on "
          f"{machine()}; load average {load} (1, 5, 15 min).")
    print(f"RDKit {version('librdkit-dev')}, Open Babel {version('libopenbabel-dev')} "
          f"(Debian packages, C++). Input: the shared SD files' records of at most 63 atoms, repeated to "
          f"{records:,} records; "
          f"median CPU time of {args.runs} runs, tools alternating.")
    print()
    # The library against C++ peers; the Python package against RDKit's Python module.
    pairs = [("qel", n) for n in names if n not in ("qel", "RDKit Python")]
    if "qel Python" in names and "RDKit Python" in names:
        pairs.append(("qel Python", "RDKit Python"))
    print("| task | records | " + " | ".join(f"{n} rec/s" for n in names) + " | "
          + " | ".join(f"{a} / {b}" for a, b in pairs) + " |")
    print("|---|---:|" + "---:|" * (len(names) + len(pairs)))
    for title, count, rates, notes in rows:
        cells = [f"{rates[n]:,.0f}" if n in rates else (notes.get(n, "-") and "disagrees"
                                                           if n in notes else "-")
                 for n in names]
        ratios = [f"{rates[a] / rates[b]:.1f}x" if a in rates and b in rates else "-"
                  for a, b in pairs]
        print(f"| {title} | {count:,} | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |")
    print()
    print("Ring sets: the library computes the symmetric set of smallest rings; RDKit's findSSSR "
          "and Open Babel's GetSSSR the strict one. RDKit without sanitising reads the records "
          "as they are, like the library (the like-for-like peer); sanitising adds valence, "
          "aromaticity and ring perception. Screening compares elements and connectivity "
          "(any bond) in every tool. Pictures are PNG files of 300x200 pixels: the library's "
          "palette PNGs, RDKit's MolDraw2DCairo and Open Babel's cairo depiction (format "
          "_png2), each writing one file per record.")


if __name__ == "__main__":
    main()

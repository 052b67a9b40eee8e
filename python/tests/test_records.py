"""Reading records: the facts agree with qelchem info, whatever the input's packing."""

import gzip
import io
import json
import subprocess
import threading
import warnings

import pytest

import qel


def facts(record):
    return (record.index, record.name, record.cas, record.formula, round(record.weight, 3),
            None if record.exact_mass is None else round(record.exact_mass, 5),
            record.nominal_mass, record.atoms, record.bonds, record.rings)


def test_facts_agree_with_qelchem_info(qelchem, demo, data_dir):
    for path in (demo, data_dir / "cstruct" / "egfr_excerpt.sdf"):
        out = subprocess.run([qelchem, "info", "--json", str(path)], capture_output=True,
                             text=True, check=False).stdout
        expected = []
        for row in map(json.loads, out.splitlines()):
            cas = row["cas"] or None
            expected.append((row["index"], row["name"], cas, row["formula"],
                             round(row["weight"], 3), row["exact"], row["nominal"],
                             row["atoms"], row["bonds"], row["rings"]))
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", qel.RecordWarning)
            got = [facts(r) for r in qel.read(path)]
        assert got == expected, path


@pytest.mark.parametrize("packing", ["path", "str", "file", "gzip path", "gzip file", "pipe"])
def test_every_packing_gives_the_same_records(demo, tmp_path, packing):
    raw = demo.read_bytes()
    packed = tmp_path / "demo.sdf.gz"
    packed.write_bytes(gzip.compress(raw))
    if packing == "path":
        source = demo
    elif packing == "str":
        source = str(demo)
    elif packing == "file":
        source = open(demo, "rb")
    elif packing == "gzip path":
        source = packed
    elif packing == "gzip file":
        source = open(packed, "rb")
    else:  # an unbuffered, unseekable stream
        source = io.BufferedReader(io.BytesIO(gzip.compress(raw)), buffer_size=7)
    names = [r.name for r in qel.read(source)]
    assert names[0] == "water" and names[-1] == "nicotine" and len(names) == 10


def test_records_cut_across_chunks_are_whole(demo):
    # Fed a few bytes at a time, the source sees every record end split somewhere.
    source = qel._qel.RecordSource("auto", "pieces")
    raw = demo.read_bytes()
    items = []
    for i in range(0, len(raw), 13):
        items += source.feed(raw[i:i + 13])
    items += source.finish()
    assert [r.name for r in items] == [r.name for r in qel.read(demo)]


def test_formats_mol_and_clear_text(data_dir):
    mol = next(qel.read(data_dir / "qelchem" / "carbonyl.mol"))
    assert (mol.atoms, mol.bonds) == (2, 1)
    body = b"1 6 12 65 0 10.5 20 -3\n1 2 2\n2 8 16 0 -1 11.5 20 0 1\n1 2\n"
    contab = io.BytesIO(b"/CONTAB 5 2\nxEthanal\n" + body + b"/CONTAB 5 2\nxSecond\n" + body)
    assert [(r.name, r.atoms, r.bonds) for r in qel.read(contab)] == [
        ("Ethanal", 2, 1), ("Second", 2, 1)]
    with pytest.raises(ValueError):
        next(qel.read(data_dir / "qelchem" / "carbonyl.mol", format="pdb"))


BROKEN = (b"good\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
          b"    0.0000    0.0000    0.0000 C   0  0\nM  END\n$$$$\n"
          b"broken\n  test\n\n 99  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n$$$$\n"
          b"after\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
          b"    0.0000    0.0000    0.0000 O   0  0\nM  END\n$$$$\n")


def test_a_bad_record_warns_is_ignored_or_raises():
    with pytest.warns(qel.RecordWarning, match=r"record 2 \(broken\)"):
        assert [r.name for r in qel.read(io.BytesIO(BROKEN))] == ["good", "after"]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert len(list(qel.read(io.BytesIO(BROKEN), errors="ignore"))) == 2
    seen = []
    with pytest.raises(qel.RecordError) as error:
        for r in qel.read(io.BytesIO(BROKEN), errors="raise"):
            seen.append(r.name)
    assert seen == ["good"]
    assert (error.value.index, error.value.line, error.value.name) == (2, 8, "broken")
    with pytest.raises(ValueError):
        next(qel.read(io.BytesIO(BROKEN), errors="skip"))


@pytest.mark.parametrize("line_end", [b"\r\n", b"\r"])
def test_every_line_end_gives_the_same_records_and_lines(line_end):
    with pytest.raises(qel.RecordError) as error:
        names = []
        for r in qel.read(io.BytesIO(BROKEN.replace(b"\n", line_end)), errors="raise"):
            names.append((r.name, r.line))
    assert names == [("good", 1)]
    assert (error.value.index, error.value.line, error.value.name) == (2, 8, "broken")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", qel.RecordWarning)
        records = qel.read(io.BytesIO(BROKEN.replace(b"\n", line_end)))
        assert [(r.name, r.line) for r in records] == [("good", 1), ("after", 14)]


def test_garbage_never_crashes():
    cases = [b"", b"\x00\xff" * 5000, b"$$$$\n" * 100, b"x" * (3 << 20), b"\n> <A>\n1\n"]
    for raw in cases:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", qel.RecordWarning)
            assert list(qel.read(io.BytesIO(raw))) == []


def test_a_text_stream_is_refused(demo):
    with open(demo) as text, pytest.raises(TypeError):
        next(qel.read(text))


def test_fragments_agree_with_qelchem_fragments(qelchem, demo):
    out = subprocess.run([qelchem, "fragments", "--json", str(demo)], capture_output=True,
                         text=True, check=True).stdout
    expected = [{k: v for k, v in json.loads(line).items() if k not in ("file", "index", "name")}
                for line in out.splitlines()]
    assert [r.fragments for r in qel.read(demo)] == expected


def test_threads_read_in_parallel_alike(demo):
    # Reading releases the GIL; records read in threads are the same as in one.
    expected = [facts(r) for r in qel.read(demo)]
    results = [None] * 4

    def work(i):
        results[i] = [facts(r) for r in qel.read(demo)]

    threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert results == [expected] * 4

"""Records and formulas as values: pickled, compared, shown, records written back as molfiles
and read from text."""

import concurrent.futures
import pickle
import warnings

import pytest

import qel

from test_records import facts

MOL = ("carbonyl\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
       "    0.0000    0.0000    0.0000 C   0  0\n"
       "    0.0000    1.5000    0.0000 O   0  0\n"
       "  1  2  2  0\nM  END\n")


def everything(record):
    """What a record tells, position and data items included."""
    return (facts(record), record.source, record.line, record.data, record.folded_h,
            record.fragments, record.to_molblock(data=True))


@pytest.fixture
def file_records(demo, data_dir):
    paths = [demo, data_dir / "sdf" / "egfr.sdf", data_dir / "cstruct" / "data_items.sdf",
             data_dir / "cstruct" / "v3000_alanine.mol", data_dir / "cstruct" / "toolkit_style.sdf"]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", qel.RecordWarning)
        return [r for p in paths for r in qel.read(p)]


@pytest.fixture
def records(file_records):
    body = "1 6 12 65 0 10.5 20 -3\n1 2 2\n2 8 16 0 -1 11.5 20.125 0 1\n1 2\n"
    contab = f"/CONTAB 5 2\nxAttributes\n{body}"  # ring attributes the molfile cannot hold
    return file_records + list(qel.read_string(contab))


def test_pickled_records_come_back_equal_and_alike(records):
    assert any(r.folded_h for r in records) and any(r.data for r in records)
    copies = pickle.loads(pickle.dumps(records))
    assert copies == records
    assert [everything(c) for c in copies] == [everything(r) for r in records]
    assert [hash(c) for c in copies] == [hash(r) for r in records]


def pickled_in_another_process(path):
    return list(qel.read(path))


def test_records_return_from_a_worker_process(demo):
    with concurrent.futures.ProcessPoolExecutor(1) as pool:
        returned = pool.submit(pickled_in_another_process, str(demo)).result()
    assert [everything(r) for r in returned] == [everything(r) for r in qel.read(demo)]


@pytest.mark.parametrize("change", [
    ("carbonyl\n", "Carbonyl\n"),                    # the name, case too
    ("0.0000    1.5000", "1.5000    0.0000"),        # a coordinate
    ("O   0  0", "O   0  3"),                        # a charge
    ("  1  2  2  0", "  1  2  1  0"),                # a bond type
    ("  1  2  2  0", "  1  2  2  3"),                # a stereo field
    ("M  END\n", "M  END\n> <ID>\n7\n\n"),           # a data item
])
def test_records_differ_by_any_content(change):
    one = next(qel.read_string(MOL + "$$$$\n"))
    other = next(qel.read_string((MOL + "$$$$\n").replace(*change)))
    assert one != other and not one == other


def test_equal_records_hash_alike_wherever_read(tmp_path):
    path = tmp_path / "two.sdf"
    path.write_text(MOL + "$$$$\n" + MOL.replace("    0.0000    0.0000    0.0000 C",
                                                 "   -0.0000    0.0000    0.0000 C") + "$$$$\n")
    first, second = qel.read(path)
    from_text = next(qel.read_string(MOL))
    assert first == second == from_text and (first.index, second.index) == (1, 2)
    assert len({first, second, from_text}) == 1
    assert first != MOL and first != None  # noqa: E711 (== on another type is False)


def content_offset(record):
    """Where the first atom's entry starts in a pickled record's bytes."""
    return 1 + 4 + len(record.name.encode()) + 4 + 1 + 1


def damaged(record, offset, value):
    source, index, line, content = record.__getstate__()
    content = content[:offset] + bytes([value]) + content[offset + 1:]
    return source, index, line, content


def test_damaged_state_is_refused():
    record = next(qel.read_string(MOL))
    source, index, line, content = record.__getstate__()
    atom = content_offset(record)
    conn_to, typ_conn = atom + 5, atom + 15  # first slot of the carbon
    cases = [
        ((source, index, line, content[:-1]), "cut short"),
        ((source, index, line, content + b"\0"), "bytes after"),
        ((source, index, line, b"\x09" + content[1:]), "another version"),
        (damaged(record, atom - 1, 64), "more atoms"),
        (damaged(record, conn_to, 3), "bond to no atom"),
        (damaged(record, conn_to, 1), "itself"),
        (damaged(record, typ_conn, 1), "one side"),
        (damaged(record, typ_conn, 9), "bond type"),
        (damaged(record, atom, 200), "atomic number"),
        ((source, index, line), "state"),
    ]
    for state, reason in cases:
        copy = qel.Record.__new__(qel.Record)
        with pytest.raises(ValueError, match=reason):
            copy.__setstate__(state)


@pytest.mark.parametrize("text, shown", [
    (MOL, "<qel.Record 1 of <string>: 'carbonyl' CH2O, weight 30.03, exact mass 30.0106, "
          "2 atoms, 1 bond>"),
    (MOL.replace("carbonyl", "").replace("  2  1  0", "  1  0  0").replace(
        "    0.0000    1.5000    0.0000 O   0  0\n  1  2  2  0\n", ""),
     "<qel.Record 1 of <string>: '' CH4, weight 16.04, exact mass 16.0313, 1 atom, 0 bonds>"),
])
def test_repr_shows_name_formula_rounded_weights_and_counts(text, shown):
    assert repr(next(qel.read_string(text))) == shown


@pytest.mark.parametrize("v3000", [False, True])
def test_molblocks_read_back_as_the_same_records(file_records, v3000):
    # Hydrogens folded when the file was read stay folded: the molfile holds the table as is.
    for record in file_records:
        again = next(qel.read_string(record.to_molblock(v3000=v3000, data=True)))
        assert again == record and again.folded_h == 0, record
        bare = record.to_molblock(v3000=v3000)
        assert bare.endswith("M  END\n") and next(qel.read_string(bare)).data == {}


def test_read_string_reads_what_read_reads(demo):
    text = demo.read_text()
    expected = [facts(r) for r in qel.read(demo)]
    for given in (text, text.encode(), bytearray(text.encode())):
        records = list(qel.read_string(given))
        assert [facts(r) for r in records] == expected
        assert {r.source for r in records} == {"<string>"}
    assert next(qel.read_string("Äthanal\n" + MOL.split("\n", 1)[1])).name == "Äthanal"
    with pytest.raises(qel.RecordError, match="^<string>:1: record 1"):
        next(qel.read_string(MOL.replace("  2  1", " 99  1"), errors="raise"))
    with pytest.raises(TypeError):
        qel.read_string(3)


def test_read_given_text_points_at_read_string(tmp_path):
    # Said when read is called, not when the first record is asked for.
    for text in (MOL, MOL.encode(), MOL.replace("\n", "\r")):
        with pytest.raises(ValueError, match=r"read_string\(text\)"):
            qel.read(text)
    # A file whose name holds a line break is still a file.
    odd = tmp_path / "odd\nname.mol"
    odd.write_text(MOL)
    assert [r.name for r in qel.read(str(odd))] == ["carbonyl"]


def test_query_takes_the_text_of_a_molfile(demo, data_dir):
    by_text, by_path = qel.Query(MOL), qel.Query(data_dir / "qelchem" / "carbonyl.mol")
    hits = [[r.name for r in qel.read(demo) if q.search(r) is not None]
            for q in (by_text, by_path)]
    assert hits[0] == hits[1] and "acetic acid" in hits[0] and "benzene" not in hits[0]
    with pytest.raises(ValueError, match="no structure in the text given"):
        qel.Query("\n\n")


def test_formulas_pickle_and_hash_by_value():
    formulas = [qel.Formula(t) for t in ("C10H16N+", "[13C]H4", "CD3OD", "Ca(OH)2", "SO4-2")]
    formulas += qel.formulas_of_mass(46, {"C": (0, 3), "H": (0, 8), "O": (0, 2)})
    copies = pickle.loads(pickle.dumps(formulas))
    assert copies == formulas and [str(c) for c in copies] == [str(f) for f in formulas]
    assert [hash(c) for c in copies] == [hash(f) for f in formulas]
    assert len({qel.Formula("C2H6O"), qel.Formula("H6C2O"), qel.Formula("C2H6O+")}) == 2
    for state, reason in [((0,), "state"), ((0, ((200, 12, 1),)), "out of range"),
                          ((0, ((6, 12, 1),) * 21), "more than 20")]:
        with pytest.raises(ValueError, match=reason):
            qel.Formula.__new__(qel.Formula).__setstate__(state)

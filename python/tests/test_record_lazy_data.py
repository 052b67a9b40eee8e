"""Data items are read from a record's text when first asked for: whatever is asked first, and
however the text arrived, a record shows, compares, hashes and pickles as if read at once."""

import pickle

import pytest

import qel

FILES = [("sdf", "pubchem200.sdf"), ("cstruct", "data_items.sdf"), ("cstruct", "toolkit_style.sdf")]


def records_of(path):
    return list(qel.read(path, errors="ignore"))


def fed_in_pieces(path, step):
    """The records of the file fed to a source a few bytes at a time."""
    raw = path.read_bytes()
    source = qel._qel.RecordSource("sd", str(path))
    items = []
    for i in range(0, len(raw), step):
        items += source.feed(raw[i:i + step])
    items += source.finish()
    return [item for item in items if isinstance(item, qel.Record)]


ASKED = {
    "hash": hash,
    "pickled": lambda r: pickle.loads(pickle.dumps(r)).data,
    "molblock": lambda r: r.to_molblock(data=True),
    "equality": lambda r: r,
}


@pytest.mark.parametrize("folder, name", FILES)
@pytest.mark.parametrize("asked", ASKED)
def test_items_asked_late_agree_with_items_asked_first(data_dir, folder, name, asked):
    path = data_dir / folder / name
    first = records_of(path)
    items = [r.data for r in first]
    assert any(items), "the file has data items"
    # every record of a second reading is asked before its items were ever read
    assert [ASKED[asked](r) for r in records_of(path)] == [ASKED[asked](r) for r in first]


@pytest.mark.parametrize("folder, name", FILES)
def test_items_of_text_fed_in_pieces(data_dir, folder, name):
    path = data_dir / folder / name
    assert [r.data for r in fed_in_pieces(path, 13)] == [r.data for r in records_of(path)]


def test_items_differ_where_the_records_differ():
    text = "a\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n" \
        "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n"
    one, other = qel.read_string(f"{text}> <ID>\n1\n\n$$$$\n{text}> <ID>\n2\n\n$$$$\n")
    assert one != other and hash(one) != hash(other)
    assert (one.data, other.data) == ({"ID": "1"}, {"ID": "2"})


@pytest.mark.parametrize("folder, name", FILES)
def test_items_asked_while_reading_agree_with_items_asked_after(data_dir, folder, name):
    # asked of the first record, the source reads the extras of the next ones at once
    path = data_dir / folder / name
    while_reading = [(r.data, r.to_molblock(data=True)) for r in qel.read(path, errors="ignore")]
    after = [(r.data, r.to_molblock(data=True)) for r in records_of(path)]
    assert while_reading == after

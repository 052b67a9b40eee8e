"""A file qel.read opens itself is read straight into the record source's buffer; a caller's
stream is read into a buffer of the package's and fed. Both must give the same records, with
the same numbers, lines, data items and refusals."""

import gzip
import io
import warnings

import pytest

import qel


def seen(path_or_file):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", qel.RecordWarning)
        records = [(r, r.index, r.line, r.name, r.data, r.folded_h) for r in qel.read(path_or_file)]
    return records, [str(w.message) for w in caught]


def with_refusals(raw):
    """The text with every fifth record broken and CR LF line ends; and how many were broken."""
    records = raw.split(b"$$$$\n")
    broken = [b"broken\n" if i % 5 == 3 else r for i, r in enumerate(records)]
    return b"$$$$\n".join(broken).replace(b"\n", b"\r\n"), sum(i % 5 == 3 for i in
                                                                range(len(records) - 1))


@pytest.mark.parametrize("name", ["sdf/pubchem200.sdf", "cstruct/data_items.sdf",
                                  "cstruct/toolkit_style.sdf", "cstruct/v3000_alanine.mol"])
@pytest.mark.parametrize("packing", ["plain", "gzip", "refusals"])
def test_a_file_opened_here_reads_as_the_same_file_given_open(data_dir, tmp_path, name, packing):
    raw = (data_dir / name).read_bytes()
    broken = 0
    if packing == "refusals":
        raw, broken = with_refusals(raw)
    packed = gzip.compress(raw) if packing == "gzip" else raw
    path = tmp_path / "records"
    path.write_bytes(packed)
    by_path, warned_by_path = seen(path)
    with open(path, "rb") as f:
        by_file, warned_by_file = seen(f)
    # A stream that hands out a few bytes a read cuts every record somewhere.
    by_trickle, warned_by_trickle = seen(io.BufferedReader(io.BytesIO(packed), buffer_size=7))
    assert by_path, name
    assert by_path == by_file == by_trickle
    # The warnings name the source, which differs; their records and reasons do not.
    tail = [w.split(":", 1)[1] for w in warned_by_path]
    assert tail == [w.split(":", 1)[1] for w in warned_by_file]
    assert tail == [w.split(":", 1)[1] for w in warned_by_trickle]
    assert len(tail) >= broken


def test_a_damaged_gzip_file_raises_after_the_records_before_the_damage(data_dir, tmp_path):
    raw = (data_dir / "sdf" / "pubchem200.sdf").read_bytes()
    packed = gzip.compress(raw)
    path = tmp_path / "cut.sdf.gz"
    path.write_bytes(packed[: len(packed) // 2])
    names = []
    with pytest.raises(EOFError):
        for record in qel.read(path):
            names.append(record.name)
    every = [r.name for r in qel.read(io.BytesIO(raw))]
    assert 0 < len(names) < len(every)
    assert names == every[: len(names)]


def test_room_is_written_in_place_and_committed():
    text = b"CCO ethanol\nc1ccccc1 benzene\nCCCC"
    source = qel._qel.RecordSource("smi", "room")
    room = source.room(len(text) + 10)
    room[: len(text)] = text
    room.release()
    items = source.commit(len(text))
    items += source.finish()
    assert [(r.name, r.atoms) for r in items] == [("ethanol", 3), ("benzene", 6), ("", 4)]
    # Room not committed is dropped.
    source = qel._qel.RecordSource("smi", "dropped")
    source.room(8)[:8] = b"CCCCCCC\n"
    assert [r.atoms for r in source.feed(b"CO\n") + source.finish()] == [2]


def test_a_view_of_the_room_still_in_use_stops_the_source():
    # The buffer behind the room may move once more text comes: the view handed out is let go
    # first, and a slice of it kept alive refuses that rather than point at freed memory.
    source = qel._qel.RecordSource("smi", "held")
    room = source.room(16)
    room[:4] = b"CC\nC"
    kept = room[:4]
    with pytest.raises(BufferError):
        source.commit(4)
    kept.release()
    assert [r.atoms for r in source.commit(4) + source.finish()] == [2, 1]
    with pytest.raises(ValueError):
        room[0]  # released

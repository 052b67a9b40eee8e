"""What qel.read hands out behaves as a generator of records would: it stops for good after an
error, close() closes the file it opened, and a skipped record is warned of at the caller's
line."""

import gc
import io
import os
import sys
import threading
import warnings

import pytest

import qel


def molblock(name, atoms=1):
    return (f"{name}\n  test\n\n{atoms:3d}  0  0  0  0  0  0  0  0  0999 V2000\n"
            "    0.0000    0.0000    0.0000 C   0  0\nM  END\n$$$$\n")


def sd(*names):
    return "".join(molblock(n, 99 if n.startswith("bad") else 1) for n in names).encode()


@pytest.fixture(params=["stream", "path"])
def source_of(request, tmp_path):
    """A text given as a binary stream, or as the path of a file the package reads itself."""
    def make(text):
        if request.param == "stream":
            return io.BytesIO(text)
        path = tmp_path / "records.sdf"
        path.write_bytes(text)
        return path
    return make


def test_the_records_come_in_order_after_every_refusal(source_of):
    # Refusals at the start, between records and at the end of a batch.
    text = sd("bad0", "a", "bad1", "bad2", "b", "c", "bad3")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", qel.RecordWarning)
        assert [r.name for r in qel.read(source_of(text))] == ["a", "b", "c"]
    assert [str(w.message).split(": ")[1] for w in caught] == [
        "record 1 (bad0)", "record 3 (bad1)", "record 4 (bad2)", "record 7 (bad3)"]


def test_a_refusal_is_warned_of_where_the_records_are_asked_for(source_of):
    records = qel.read(source_of(sd("a", "bad", "b")))
    assert next(records).name == "a"
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", qel.RecordWarning)
        line = sys._getframe().f_lineno + 1
        assert next(records).name == "b"
    assert [(w.filename, w.lineno) for w in caught] == [(__file__, line)]


def test_nothing_follows_an_error(source_of):
    records = qel.read(source_of(sd("a", "bad", "b")), errors="raise")
    assert next(records).name == "a"
    with pytest.raises(qel.RecordError):
        next(records)
    assert list(records) == []


@pytest.fixture
def opened(monkeypatch):
    """The files the package opens from now on."""
    files = []

    def spy(*args, **kwargs):
        f = open(*args, **kwargs)
        files.append(f)
        return f

    monkeypatch.setattr(qel, "open", spy, raising=False)  # found before the builtin
    return files


def test_close_closes_the_file_and_ends_the_records(tmp_path, opened):
    path = tmp_path / "three.sdf"
    path.write_bytes(sd("a", "b", "c"))
    records = qel.read(path)
    assert next(records).name == "a"
    assert not opened[0].closed
    records.close()
    assert opened[0].closed
    assert list(records) == []
    records.close()  # a second close does nothing


def test_a_stream_let_go_unfinished_closes_its_file(tmp_path, opened):
    path = tmp_path / "two.sdf"
    path.write_bytes(sd("a", "b"))
    records = qel.read(path)
    first = next(records)
    del records
    gc.collect()
    assert opened[0].closed
    assert first.name == "a"  # the record outlives its stream


def test_a_stream_hands_out_records_and_gives_the_rest_to_its_refusal_handler():
    refused = []
    stream = qel._qel.RecordStream(iter([[1, "x", 2], [], ["y"], [3]]), int, refused.append)
    assert list(stream) == [1, 2, 3]
    assert refused == ["x", "y"]
    with pytest.raises(TypeError):
        next(qel._qel.RecordStream(iter([(1, 2)]), int, refused.append))
    with pytest.raises(TypeError):
        qel._qel.RecordStream(5, int, refused.append)


def test_a_named_pipe_is_read_as_a_stream(tmp_path, opened):
    path = tmp_path / "pipe.sdf"
    os.mkfifo(path)
    writer = threading.Thread(target=path.write_bytes, args=(sd("a", "bad", "b"),))
    writer.start()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", qel.RecordWarning)
        assert [r.name for r in qel.read(path)] == ["a", "b"]
    writer.join()
    assert len(caught) == 1 and opened[0].closed

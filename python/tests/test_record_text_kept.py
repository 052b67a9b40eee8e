"""A record's text, from which its data items are read on first use, stays valid however long
the record is kept: while the source reads many pieces after it, after the source is gone, and
whichever records of a piece are let go first."""

import gc
import pickle
import queue
import threading

import pytest

import qel

RECORDS = 6000  # about 1 MB: several of the reader's pieces even when fed at once


def molblock(i):
    # Names and items differ per record, so that text read from the wrong place shows.
    return (f"mol{i}\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
            "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n"
            f"> <ID>\n{i}\n\n> <NOTE>\nrecord {i} of {RECORDS}\n\n$$$$\n")


TEXT = "".join(molblock(i) for i in range(1, RECORDS + 1)).encode()


def expected(i):
    return {"ID": str(i), "NOTE": f"record {i} of {RECORDS}"}


def fed(step):
    source = qel._qel.RecordSource("sd", "<test>")
    for at in range(0, len(TEXT), step):
        yield from source.feed(TEXT[at:at + step])
    yield from source.finish()


def committed(step):
    source = qel._qel.RecordSource("sd", "<test>")
    for at in range(0, len(TEXT), step):
        chunk = TEXT[at:at + step]
        room = source.room(len(chunk))
        room[:len(chunk)] = chunk
        yield from source.commit(len(chunk))
    yield from source.finish()


SOURCES = {
    "fed at once": lambda: fed(len(TEXT)),
    "fed in 97-byte pieces": lambda: fed(97),
    "fed in 64 KiB pieces": lambda: fed(1 << 16),
    "written in place, 5000 bytes": lambda: committed(5000),
}


@pytest.mark.parametrize("source", SOURCES)
@pytest.mark.parametrize("every", [1, 7, 1999])
def test_kept_records_read_their_own_items_after_the_loop(source, every):
    kept = [r for r in SOURCES[source]() if (r.index - 1) % every == 0]
    gc.collect()  # the source and the records let go are gone before any item is asked for
    assert len(kept) == len(range(1, RECORDS + 1, every))
    for r in kept:
        assert (r.name, r.data) == (f"mol{r.index}", expected(r.index))


def test_a_record_kept_from_the_first_piece_is_read_at_the_end(tmp_path):
    path = tmp_path / "many.sdf"
    path.write_bytes(TEXT)
    reading = qel.read(path)
    first = next(reading)
    last = None
    for last in reading:
        pass
    assert (first.data, last.data) == (expected(1), expected(RECORDS))


def test_kept_records_compare_hash_and_pickle_as_records_read_again():
    kept = [r for r in fed(4096) if r.index % 500 == 0]
    again = {r.index: r for r in fed(len(TEXT)) if r.index % 500 == 0}
    for r in kept:
        assert r == again[r.index] and hash(r) == hash(again[r.index])
        assert pickle.loads(pickle.dumps(r)).data == expected(r.index)


@pytest.mark.parametrize("ask_while_reading", [False, True])
def test_records_handed_to_another_thread_keep_their_text(ask_while_reading):
    handed = queue.Queue(maxsize=64)

    def produce():
        for r in fed(4096):
            handed.put(r)
        handed.put(None)

    producer = threading.Thread(target=produce)
    producer.start()
    kept = []
    while (r := handed.get()) is not None:
        if r.index % 3 == 0:
            kept.append(r)
        if ask_while_reading and r.index % 997 == 0:
            assert r.data == expected(r.index)
    producer.join()
    assert len(kept) == RECORDS // 3
    assert all(r.data == expected(r.index) for r in kept)

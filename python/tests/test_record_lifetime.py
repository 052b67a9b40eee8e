"""Records however made (read from a file, unpickled, from SMILES) are let go cleanly: weak
references see them go, the Record type is neither leaked nor released too often, and records
kept while many others come and go keep their values."""

import gc
import io
import pickle
import sys
import weakref

import pytest

import qel


def molblock(i):
    return (f"mol{i}\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
            "    0.0000    0.0000    0.0000 C   0  0\n"
            f"    1.0000    0.0000    0.0000 {'NOS'[i % 3]}   0  0\n"
            f"  1  2  {1 + i % 2}  0\nM  END\n> <ID>\n{i}\n\n$$$$\n")


TEXT = "".join(molblock(i) for i in range(1, 3001)).encode()


def read_records():
    return list(qel.read(io.BytesIO(TEXT)))


def unpickled_records():
    return [pickle.loads(pickle.dumps(r)) for r in qel.read(io.BytesIO(TEXT[:2000]))]


def smiles_records():
    return [qel.from_smiles(s) for s in ("CCO", "c1ccccc1", "N#N")]


MAKERS = [read_records, unpickled_records, smiles_records]


@pytest.mark.parametrize("make", MAKERS)
def test_the_record_type_is_kept_exactly_once_per_record(make):
    del make()[:]  # whatever a first call keeps for good
    gc.collect()
    before = sys.getrefcount(qel.Record)
    records = make()
    during = sys.getrefcount(qel.Record)  # taken apart from the asserts, which hold the type
    count = len(records)
    del records
    gc.collect()
    after = sys.getrefcount(qel.Record)
    assert (during - before, after) == (count, before)


@pytest.mark.parametrize("make", MAKERS)
def test_weak_references_see_records_go(make):
    records = make()
    gone = []
    refs = [weakref.ref(r, lambda _, i=i: gone.append(i)) for i, r in enumerate(records)]
    assert refs[0]() is records[0]
    expected = [(r.name, r.atoms, r.formula) for r in records]
    assert [(ref().name, ref().atoms, ref().formula) for ref in refs] == expected
    del records
    gc.collect()
    assert sorted(gone) == list(range(len(refs)))
    assert all(ref() is None for ref in refs)


def facts(record):
    return record.index, record.name, record.data, record.formula, record.bonds


def test_records_kept_among_records_let_go_keep_their_values():
    kept = [r for r in qel.read(io.BytesIO(TEXT)) if r.index % 7 == 0]
    for _ in range(3):  # the records let go are taken again for the next reads
        assert sum(r.atoms for r in qel.read(io.BytesIO(TEXT))) == 6000
    fresh = {r.index: facts(r) for r in qel.read(io.BytesIO(TEXT)) if r.index % 7 == 0}
    assert [facts(r) for r in kept] == [fresh[r.index] for r in kept]
    assert {r.formula for r in kept} == {"CH5N", "CH3N", "CH4O", "CH2O", "CH4S", "CH2S"}


def test_records_keep_their_source_once_it_is_gone(tmp_path):
    paths = [tmp_path / f"{name}.sdf" for name in ("first", "second")]
    kept = []
    for path in paths:
        path.write_bytes(TEXT[:2000])
        kept += [r for r in qel.read(path) if r.index == 2]
    kept.append(pickle.loads(pickle.dumps(kept[0])))
    gc.collect()
    assert [r.source for r in kept] == [str(paths[0]), str(paths[1]), str(paths[0])]
    assert [r.name for r in kept] == ["mol2"] * 3

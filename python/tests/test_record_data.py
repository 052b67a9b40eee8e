"""Data items and names as the file holds them, and records the cutter must tell apart."""

import io
import warnings

import pytest

import qel


def molfile(name, symbols=("C", "O")):
    atoms = "".join(f"{1.5 * i:10.4f}    0.0000    0.0000 {s:<3} 0  0  0  0  0  0\n"
                    for i, s in enumerate(symbols))
    bonds = "".join(f"{i:3d}{i + 1:3d}  1  0\n" for i in range(1, len(symbols)))
    counts = f"{len(symbols):3d}{max(len(symbols) - 1, 0):3d}  0  0  0  0  0  0  0  0999 V2000\n"
    return name.encode("utf-8", "surrogateescape") + b"\n  test\n\n" + counts.encode() + \
        atoms.encode() + bonds.encode() + b"M  END\n"


def read_all(raw, **options):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", qel.RecordWarning)
        return list(qel.read(io.BytesIO(raw), **options))


def test_data_items_are_text_in_file_order(data_dir):
    record = next(qel.read(data_dir / "cstruct" / "toolkit_style.sdf"))
    assert list(record.data.items()) == [("MELTP", "123.5"), ("NOTE", "not a listed item"),
                                         ("CAS_RN", "532-32-1"), ("BOILP", "250")]
    raw = molfile("m") + b"> <PUBCHEM_COMPOUND_CID>\n887\n\n> <ACTIVITY>\nline one\nline two\n" \
        b"\n$$$$\n"
    assert read_all(raw)[0].data == {"PUBCHEM_COMPOUND_CID": "887",
                                     "ACTIVITY": "line one\nline two"}


def test_a_record_without_items_has_an_empty_dict():
    record = read_all(molfile("plain") + b"$$$$\n")[0]
    assert record.data == {} and isinstance(record.data, dict)


@pytest.mark.parametrize("raw_name, name", [
    ("Caf\u00e9", "Caf\u00e9"),
    ("\u20ac \U0001f9ea", "\u20ac \U0001f9ea"),
    ("Caf\udce9", "Caf\ufffd"),  # a Latin-1 byte, no UTF-8
])
def test_names_are_utf8_and_other_bytes_become_replacement_characters(raw_name, name):
    records = read_all(molfile(raw_name) + b"$$$$\n" + molfile(raw_name, ()) + b"$$$$\n")
    assert [r.name for r in records] == [name]
    with pytest.raises(qel.RecordError) as refused:
        list(qel.read(io.BytesIO(molfile(raw_name, ()) + b"$$$$\n"), errors="raise"))
    assert refused.value.name == name


def test_records_the_cutter_must_tell_apart():
    long_first = molfile("long") + b"> <NOTE>\n" + b"padding\n" * 1000 + b"\n$$$$\n" + \
        b"".join(molfile(f"good{i}") + b"$$$$\n" for i in range(1, 11))
    cases = [
        (long_first, 11, "good10"),
        (molfile("a") + molfile("b"), 2, "b"),
        (molfile("a") + b"$$$$$\n" + molfile("b") + b"$$$$$\n", 2, "b"),
    ]
    for raw, count, last in cases:
        for strict in (False, True):
            records = read_all(raw, strict=strict)
            assert len(records) == count and records[-1].name == last


def test_folded_hydrogens_are_counted(data_dir):
    records = list(qel.read(data_dir / "sdf" / "egfr.sdf"))
    folded = [r for r in records if r.folded_h]
    assert len(records) == 365 and len(folded) == 13
    assert all(r.atoms + r.folded_h > 63 for r in folded)
    with pytest.warns(qel.RecordWarning):
        assert len(list(qel.read(data_dir / "sdf" / "egfr.sdf", strict=True))) == 365 - 13


def test_a_nuclide_the_table_does_not_know_has_no_exact_mass(tmp_path):
    path = tmp_path / "c4.mol"
    path.write_bytes(b"methane-4\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
                     b"    0.0000    0.0000    0.0000 C  -8  0  0  0  0  0  0  0  0  0  0  0\n"
                     b"M  END\n")
    record = next(qel.read(path))
    assert record.formula == "[4C]H4" and record.exact_mass is None and record.nominal_mass == 8

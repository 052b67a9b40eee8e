"""Records from SMILES, the SMILES of records, and queries from SMILES."""

import pytest

import qel


@pytest.mark.parametrize("smiles, formula, canonical", [
    ("OCC", "C2H6O", "CCO"),
    ("C1=CC=CC=C1", "C6H6", "c1ccccc1"),
    ("c1cc[nH]c1", "C4H5N", "c1ccc[nH]1"),
    ("[NH4+]", "H4N+", "[NH4+]"),
    ("[13CH4]", "[13C]H4", "[13CH4]"),
    ("C[C@H](N)C(=O)O", "C3H7NO2", "C[C@@H](C(=O)O)N"),
])
def test_records_from_smiles_have_formula_and_canonical_smiles(smiles, formula, canonical):
    record = qel.from_smiles(smiles, name="x")
    assert record.name == "x"
    assert record.formula == formula
    assert record.canonical_smiles == canonical
    # The canonical text reads back to itself.
    assert qel.from_smiles(record.canonical_smiles).canonical_smiles == canonical


def test_smiles_keeps_the_atom_order_and_the_marks_read():
    record = qel.from_smiles("N[C@@H](C)C(=O)O")
    assert record.smiles == "N[C@@H](C)C(=O)O"
    assert qel.from_smiles("F/C=C/F").smiles == "F/C=C/F"


def test_records_of_files_have_canonical_smiles(demo):
    names = {r.name: r.canonical_smiles for r in qel.read(demo)}
    assert names["ethanol"] == "CCO"
    assert names["acetic acid"] == "CC(=O)O"


@pytest.mark.parametrize("smiles, message", [
    ("C1CC", "ring bond not closed at character 2"),
    ("c1cccc1", "aromatic atoms admit no alternating single and double bonds"),
    ("C" * 64, "more than 63 atoms"),
])
def test_bad_smiles_raise_value_error_with_the_place(smiles, message):
    with pytest.raises(ValueError, match=message):
        qel.from_smiles(smiles)


def test_query_from_smiles_finds_the_rings(demo):
    records = list(qel.read(demo))
    benzene = qel.Query.from_smiles("c1ccccc1")
    assert benzene.atoms == 6
    hits = {r.name for r in records if benzene.search(r)}
    assert "aspirin" in hits and "ethanol" not in hits
    assert hits == {r.name for r in records if qel.Query.from_smiles("C1=CC=CC=C1").search(r)}


def test_smiles_files_are_read_by_name_and_keep_their_marks(tmp_path):
    path = tmp_path / "in.smi"
    path.write_text("C[C@H](N)C(=O)O alanine\n\nC1CC broken\nOCC\n")
    with pytest.warns(qel.RecordWarning, match="SMILES: "):
        records = list(qel.read(path))
    assert [r.name for r in records] == ["alanine", ""]
    assert records[0].canonical_smiles == "C[C@@H](C(=O)O)N"
    assert [r.name for r in qel.read_string(path.read_text(), format="smi", errors="ignore")] == [
        "alanine", ""]

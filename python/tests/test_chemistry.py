"""Substructure queries, formulas, CAS numbers and pictures."""

import struct
import zlib

import pytest

import qel

CARBONYL = ("carbonyl\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
            "    0.0000    0.0000    0.0000 C   0  0\n"
            "    0.0000    1.5000    0.0000 O   0  0\n"
            "  1  2  2  0\nM  END\n")


def test_query_finds_the_records_that_contain_it(demo):
    records = list(qel.read(demo))
    query = qel.Query(CARBONYL, bond_types=True)
    assert query.atoms == 2
    hits = {r.name: query.search(r) for r in records}
    # A C=O double bond: the acids, esters, amides and caffeine, not alcohols or rings alone.
    assert {n for n, h in hits.items() if h} == {
        "acetic acid", "aspirin", "paracetamol", "caffeine", "ibuprofen"}
    acetic = hits["acetic acid"]
    assert len(acetic) == 2 and acetic == sorted(acetic)
    # Without bond types any C-O bond fits, so ethanol and phenol match too.
    loose = qel.Query(CARBONYL, bond_types=False)
    assert loose.search(records[1]) is not None and loose.search(records[3]) is None


def test_query_from_a_path_a_file_or_a_record(demo, tmp_path):
    path = tmp_path / "q.mol"
    path.write_text(CARBONYL)
    acetic = list(qel.read(demo))[2]
    with open(path, "rb") as stream:
        for source in (path, str(path), stream, next(qel.read(path))):
            assert qel.Query(source, bond_types=True).search(acetic) is not None, source
    empty = tmp_path / "empty.mol"
    empty.write_text("")
    with pytest.raises(ValueError):
        qel.Query(empty)


@pytest.mark.parametrize("text, printed, parts", [
    ("C2H6O", "C2H6O", [("C", 12, 2), ("H", 1, 6), ("O", 16, 1)]),
    ("CH4", "CH4", [("C", 12, 1), ("H", 1, 4)]),
    ("(CH3)2CO", "C3H6O", [("C", 12, 3), ("H", 1, 6), ("O", 16, 1)]),
    ("D2O", "D2O", [("H", 2, 2), ("O", 16, 1)]),
    ("[13C]H4", "[13C]H4", [("C", 13, 1), ("H", 1, 4)]),
])
def test_formula_parsing_and_printing(text, printed, parts):
    formula = qel.Formula(text)
    assert str(formula) == printed
    assert formula.parts == parts


@pytest.mark.parametrize("text", ["", "Xx2", "C2Xx", "C2H6O)"])
def test_a_formula_read_in_part_is_an_error(text):
    with pytest.raises(ValueError):
        qel.Formula(text)


def test_formula_masses_and_record_parts(demo):
    glucose = qel.Formula("C6H12O6")
    assert glucose.nominal_mass == 180
    assert glucose.exact_mass == pytest.approx(180.06339, abs=1e-4)
    assert glucose.weight == pytest.approx(180.156, abs=0.01)
    aspirin = [r for r in qel.read(demo) if r.name == "aspirin"][0]
    assert aspirin.formula_parts == qel.Formula("C9H8O4")
    assert len(aspirin.formula_parts) == 3
    assert str(aspirin.formula_parts) == aspirin.formula


def test_formulas_of_mass():
    elements = {"C": (0, 12), "H": (0, 24), "N": (0, 2), "O": (0, 6)}
    found = qel.formulas_of_mass(180.0423, elements, exact=True, tolerance=0.001, valence=True)
    assert [str(f) for f in found] == ["C9H8O4"]
    nominal = qel.formulas_of_mass(46, {"C": (0, 3), "H": (0, 8), "O": 1}, valence=True)
    assert "C2H6O" in [str(f) for f in nominal]
    assert all(f.nominal_mass == 46 for f in nominal)
    assert len(qel.formulas_of_mass(180, elements, limit=3)) == 3
    for bad in ({"Xx": (0, 1)}, {"C": (3, 1)}, {}):
        with pytest.raises(ValueError):
            qel.formulas_of_mass(180, bad)


@pytest.mark.parametrize("text, valid, digit", [
    ("50-00-0", True, 0), ("50-00-1", False, 0), ("7732-18-5", True, 5),
    ("abc", False, None), ("", False, None)])
def test_cas_numbers(text, valid, digit):
    assert qel.cas_valid(text) is valid
    assert qel.cas_check_digit(text) == digit


def png_size_and_pixels(data):
    """Width, height and the raw rows of a PNG (enough to compare two pictures)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    width, height = struct.unpack(">II", data[16:24])
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return width, height, zlib.decompress(idat)


def test_pictures(demo):
    caffeine = [r for r in qel.read(demo) if r.name == "caffeine"][0]
    exact = caffeine.to_png()
    assert png_size_and_pixels(exact)[:2] == (300, 200)
    smooth = caffeine.to_png(width=240, height=160, smooth=True)
    assert png_size_and_pixels(smooth)[:2] == (240, 160)
    assert caffeine._repr_png_() == caffeine.draw(format="png")
    assert png_size_and_pixels(caffeine.to_png(mode="all"))[2] != png_size_and_pixels(exact)[2]
    for bad in ({"width": 10}, {"height": 9000}, {"mode": "bold"},
                {"width": 3000, "smooth": True}):
        with pytest.raises(ValueError):
            caffeine.to_png(**bad)

"""Formulas in the standard notation, Hill order, isotope masses and the bounded search."""

import pytest

import qel


@pytest.mark.parametrize("text, printed, charge", [
    ("CO2", "CO2", 0),            # carbon dioxide, not cobalt
    ("NO2", "NO2", 0),            # not nobelium
    ("NaCl", "ClNa", 0),          # no carbon: alphabetical
    ("H2SO4", "H2O4S", 0),
    ("Ca(OH)2", "CaH2O2", 0),
    ("C19H18ClN5", "C19H18ClN5", 0),
    ("C10H16N+", "C10H16N+", 1),
    ("SO4 2-", "O4S-2", -2),
    ("CD3Cl", "CD3Cl", 0),
])
def test_standard_notation_prints_in_hill_order(text, printed, charge):
    formula = qel.Formula(text)
    assert str(formula) == printed
    assert formula.charge == charge
    assert qel.Formula(printed) == formula


@pytest.mark.parametrize("text, position", [("H-1", 3), ("C2H6O)", 6), ("C0H4", 2), ("co2", 1)])
def test_refusals_name_the_position(text, position):
    with pytest.raises(ValueError, match=f"at position {position}:"):
        qel.Formula(text)


def test_isotopes_weigh_as_their_nuclides():
    assert qel.Formula("[13C]H4").exact_mass == pytest.approx(17.034655, abs=2e-5)
    assert qel.Formula("[13C]H4").nominal_mass == 17
    assert qel.Formula("D2O").exact_mass == pytest.approx(20.023118, abs=2e-5)
    assert qel.Formula("CO2").weight == pytest.approx(44.01, abs=0.01)


def test_charge_takes_part_in_equality():
    assert qel.Formula("NH4+") != qel.Formula("NH4")
    assert qel.Formula("H4N+") == qel.Formula("NH4+")


def test_search_prints_hill_texts_and_filters_radicals():
    elements = {"C": (0, 6), "H": (0, 14), "N": (0, 3), "O": (0, 3)}
    every = [str(f) for f in qel.formulas_of_mass(74, elements)]
    even = [str(f) for f in qel.formulas_of_mass(74, elements, even_electron=True)]
    assert "C2H4NO2" in every and "C2H4NO2" not in even
    assert "C3H6O2" in even
    assert even == [f for f in every if f in even]
    labelled = qel.formulas_of_mass(17.0347, {"[13C]": 1, "H": (0, 4)}, exact=True,
                                    tolerance=0.001)
    assert [str(f) for f in labelled] == ["[13C]H4"]


def test_a_search_beyond_its_budget_raises_with_what_it_found():
    elements = {s: (0, 255) for s in ("C", "H", "N", "O", "S", "P", "F", "Cl", "Br", "I", "Si",
                                      "B", "Na", "K", "Mg")}
    with pytest.raises(qel.SearchStopped) as stopped:
        qel.formulas_of_mass(3000, elements, exact=True, tolerance=1e-7, valence=True,
                             budget=100000)
    assert stopped.value.budget == 100000
    assert isinstance(stopped.value.found, list)


def test_element_lists_longer_than_a_formula_are_refused():
    symbols = ["C", "H", "N", "O", "S", "P", "F", "Cl", "Br", "I", "B", "Si", "Se", "Na", "K",
               "Mg", "Ca", "Fe", "Zn", "Cu", "Li"]
    with pytest.raises(ValueError, match="20 elements"):
        qel.formulas_of_mass(100, {s: (0, 1) for s in symbols})
    with pytest.raises(ValueError, match="counts must satisfy"):
        qel.formulas_of_mass(100, {"C": (3, 1)})

"""Substructure search as qelchem search runs it: aromatic rings, bond types, a work limit."""

import pytest

import qel


@pytest.fixture
def rings(data_dir):
    return {r.name: r for r in qel.read(data_dir / "qelchem" / "rings.sdf")}


@pytest.fixture
def benzene(data_dir):
    return data_dir / "qelchem" / "benzene.mol"


@pytest.mark.parametrize("options, names", [
    ({}, {"benzene", "chlorobenzene", "phenol", "toluene"}),
    ({"aromatic": False}, {"benzene", "chlorobenzene", "phenol"}),
    ({"bond_types": False}, {"benzene", "cyclohexane", "chlorobenzene", "phenol", "toluene"}),
])
def test_kekule_and_aromatic_rings_read_alike(rings, benzene, options, names):
    query = qel.Query(benzene, **options)
    assert {n for n, r in rings.items() if query.search(r) is not None} == names


def test_a_chain_query_fits_a_ring_but_not_aromatic_bonds(rings):
    butane = ("butane\n  test\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n"
              + "    0.0000    0.0000    0.0000 C   0  0\n" * 4
              + "  1  2  1  0\n  2  3  1  0\n  3  4  1  0\nM  END\n")
    query = qel.Query(butane)
    assert len(query.search(rings["cyclohexane"])) == 4
    assert query.search(rings["benzene"]) is None


def test_a_search_out_of_steps_raises(rings, benzene):
    with pytest.raises(qel.SearchUndecided):
        qel.Query(benzene, steps=3).search(rings["benzene"])
    assert qel.Query(benzene, steps=1000).search(rings["benzene"]) == [1, 2, 3, 4, 5, 6]
    with pytest.raises(ValueError):
        qel.Query(benzene, steps=0)


def test_fragment_counts_see_kekule_rings_as_aromatic(rings):
    assert rings["chlorobenzene"].fragments["AroCl"] == 1
    assert rings["phenol"].fragments["PhOH"] == 1
    assert rings["benzene"].fragments["NAroBnd"] == 6

"""Records as a pandas DataFrame: facts and data items in columns, pandas optional."""

import importlib.util
import math
import sys

import pytest

import qel

MOL = ("{name}\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
       "    0.0000    0.0000    0.0000 C   0  0\n"
       "    0.0000    1.5000    0.0000 O   0  0\n"
       "  1  2  2  0\nM  END\n{items}$$$$\n")


def sd(*records):
    """An SD text of carbonyl records, each a name and its data items."""
    return "".join(MOL.format(name=name, items="".join(f"> <{k}>\n{v}\n\n" for k, v in items))
                   for name, items in records)


def test_without_pandas_the_error_says_what_to_install(monkeypatch, demo):
    monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas now fails
    with pytest.raises(ImportError, match="needs pandas.*python3-pandas"):
        qel.to_dataframe(qel.read(demo))


# The rest runs where pandas is installed (Debian: python3-pandas).
needs_pandas = pytest.mark.skipif(importlib.util.find_spec("pandas") is None,
                                       reason="pandas is not installed")


@needs_pandas
def test_default_columns_hold_the_facts_and_every_data_item(demo):
    records = list(qel.read(demo))
    table = qel.to_dataframe(iter(records))  # a generator is read once
    assert list(table.columns) == ["name", "formula", "weight", "exact_mass", "atoms", "bonds",
                                   "rings", "CAS_RN"]
    rows = [(r.name, r.formula, r.weight, r.exact_mass, r.atoms, r.bonds, r.rings,
             r.data["CAS_RN"]) for r in records]
    assert list(table.itertuples(index=False, name=None)) == rows
    assert str(table["atoms"].dtype) == "int64" and str(table["weight"].dtype) == "float64"


@needs_pandas
def test_data_items_line_up_by_name():
    text = sd(("a", [("ID", "1"), ("NOTE", "x")]), ("b", []), ("c", [("LOGP", "2.5"), ("ID", "3")]))
    table = qel.to_dataframe(qel.read_string(text), columns=["name"])
    assert table.to_dict("list") == {"name": ["a", "b", "c"], "ID": ["1", None, "3"],
                                     "NOTE": ["x", None, None], "LOGP": [None, None, "2.5"]}
    chosen = qel.to_dataframe(qel.read_string(text), columns="name", data=["LOGP", "MISSING"])
    assert chosen.to_dict("list") == {"name": ["a", "b", "c"], "LOGP": [None, None, "2.5"],
                                      "MISSING": [None, None, None]}
    assert list(qel.to_dataframe(qel.read_string(text), data=False).columns) == list(
        qel._tables.DEFAULT_COLUMNS)


@needs_pandas
def test_an_item_named_as_a_fact_keeps_both():
    text = sd(("a", [("name", "from the data"), ("weight", "12")]))
    table = qel.to_dataframe(qel.read_string(text), columns=["name", "weight"])
    assert table.iloc[0].to_dict() == {"name": "a", "weight": pytest.approx(30.026, abs=1e-3),
                                       "data:name": "from the data", "data:weight": "12"}


@needs_pandas
def test_every_fact_column_and_its_values(demo):
    record = next(qel.read(demo))
    table = qel.to_dataframe([record], columns=qel._tables.FACT_COLUMNS, data=False)
    row = table.iloc[0].to_dict()
    assert row.pop("record") is record
    assert row == {"name": "water", "formula": "H2O", "weight": record.weight,
                   "exact_mass": record.exact_mass, "nominal_mass": 18, "atoms": 1, "bonds": 0,
                   "rings": 0, "cas": "7732-18-5", "folded_h": 0, "source": str(demo),
                   "index": 1, "line": 1}


@needs_pandas
def test_missing_masses_are_nan_and_bad_columns_are_refused(tmp_path):
    unknown_nuclide = ("c4\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
                       "    0.0000    0.0000    0.0000 C  -8  0  0  0  0  0  0  0  0  0  0  0\n"
                       "M  END\n$$$$\n")
    table = qel.to_dataframe(qel.read_string(sd(("a", [])) + unknown_nuclide),
                             columns=["name", "exact_mass"])
    assert table["exact_mass"].iloc[0] == pytest.approx(30.0106, abs=1e-4)
    assert math.isnan(table["exact_mass"].iloc[1])
    with pytest.raises(ValueError, match="unknown columns \\['colour'\\]"):
        qel.to_dataframe([], columns=["name", "colour"])
    empty = qel.to_dataframe([])
    assert len(empty) == 0 and list(empty.columns) == list(qel._tables.DEFAULT_COLUMNS)

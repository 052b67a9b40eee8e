"""Records as a pandas DataFrame; pandas is imported only when a table is asked for."""

from __future__ import annotations

FACT_COLUMNS = ("name", "formula", "weight", "exact_mass", "nominal_mass", "atoms", "bonds",
                "rings", "cas", "folded_h", "source", "index", "line", "record")
DEFAULT_COLUMNS = ("name", "formula", "weight", "exact_mass", "atoms", "bonds", "rings")
# A data item named as a fact column gets this prefix, so neither hides the other.
DATA_PREFIX = "data:"


def _pandas():
    try:
        import pandas
    except ImportError:
        raise ImportError("qel.to_dataframe needs pandas, which is not installed (Debian: "
                          "apt install python3-pandas; in a virtual environment: "
                          "pip install pandas)") from None
    return pandas


def _fact(record, column):
    return record if column == "record" else getattr(record, column)


def to_dataframe(records, columns=DEFAULT_COLUMNS, data=True):
    """A pandas DataFrame with a row for each record (any iterable of ``qel.Record``, such as
    ``qel.read(path)``) in the order they come.

    ``columns`` are the record facts to take, in order: any of ``name``, ``formula``,
    ``weight``, ``exact_mass``, ``nominal_mass``, ``atoms``, ``bonds``, ``rings``, ``cas``,
    ``folded_h``, ``source``, ``index``, ``line``, and ``record`` (the ``qel.Record`` itself).
    ``data`` adds the SD data items as text columns after them: ``True`` every item in the
    order first met, a list of item names those items, ``False`` none. A record without an
    item has ``None`` there. An item named as a fact column is put under ``"data:"`` and its
    name. Facts a record lacks (a formula of more than 20 parts) are ``None``, or NaN in a
    numeric column. Raises ``ImportError`` when pandas is not installed.
    """
    pandas = _pandas()
    columns = [columns] if isinstance(columns, str) else list(columns)
    unknown = [c for c in columns if c not in FACT_COLUMNS]
    if unknown:
        raise ValueError(f"unknown columns {unknown}; choose from {', '.join(FACT_COLUMNS)}")
    wanted = None if data is True or data is False else list(data)
    facts = {column: [] for column in columns}
    items = {name: [] for name in wanted or ()}
    rows = 0
    for record in records:
        for column in columns:
            facts[column].append(_fact(record, column))
        if data is not False:
            _add_items(items, record.data, rows, wanted is None)
        rows += 1
    for values in items.values():
        values.extend([None] * (rows - len(values)))
    table = {column: values for column, values in facts.items()}
    for name, values in items.items():
        table[DATA_PREFIX + name if name in FACT_COLUMNS else name] = values
    return pandas.DataFrame(table, columns=list(table))


def _add_items(items, record_items, row, add_new):
    """Appends the record's items in row ``row``; with ``add_new``, items not met before
    become columns, empty in the rows before."""
    for name, value in record_items.items():
        values = items.get(name)
        if values is None:
            if not add_new:
                continue
            values = items[name] = []
        values.extend([None] * (row - len(values)))
        values.append(value)

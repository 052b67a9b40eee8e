"""Chemistry for scripts and notebooks: structure records, substructure search, formulas.

    import qel
    for record in qel.read("shard-0001.sdf.gz"):
        print(record.name, record.formula, record.weight)
    table = qel.to_dataframe(qel.read("shard-0001.sdf.gz"))  # with pandas installed

Records come from SD files, molfiles and clear-text files, plain or gzip-compressed, given by
path or as a binary file object. A record that cannot be read is skipped with a
``RecordWarning`` (``errors="warn"``, the default), skipped silently (``"ignore"``) or stops the
reading with a ``RecordError`` (``"raise"``).
"""

from __future__ import annotations

import gzip
import io
import os
import warnings

from . import _qel
from ._qel import Formula, Record, SearchUndecided, from_smiles
from ._qel import __version__
from ._tables import to_dataframe

__all__ = [
    "Formula",
    "Grid",
    "Query",
    "Record",
    "RecordError",
    "RecordWarning",
    "SearchStopped",
    "SearchUndecided",
    "cas_check_digit",
    "cas_valid",
    "draw_grid",
    "formulas_of_mass",
    "from_smiles",
    "read",
    "read_string",
    "to_dataframe",
]

_CHUNK = 1 << 16
_GZIP_MAGIC = b"\x1f\x8b"


class RecordError(ValueError):
    """A record that cannot be read, with where it stands: ``source``, ``index`` (1-based
    record number), ``line`` (its first line), ``name`` and ``reason``."""

    def __init__(self, source, index, line, name, reason):
        self.source, self.index, self.line, self.name, self.reason = (
            source, index, line, name, reason)
        shown = f" ({name})" if name else ""
        super().__init__(f"{source}:{line}: record {index}{shown}: {reason}")


class RecordWarning(UserWarning):
    """Issued for each record skipped because it cannot be read (``errors="warn"``)."""


def _source_name(source):
    if isinstance(source, (str, bytes, os.PathLike)):
        return os.fsdecode(source)
    return getattr(source, "name", "<stream>")


def _binary(stream):
    """The stream as bytes, decompressed when it starts with the gzip signature."""
    if isinstance(stream, io.TextIOBase):
        raise TypeError("qel.read wants a binary file object (open(path, 'rb'))")
    buffered = stream if hasattr(stream, "peek") else io.BufferedReader(stream)
    if buffered.peek(2)[:2] == _GZIP_MAGIC:
        return gzip.GzipFile(fileobj=buffered, mode="rb")
    return buffered


def read(path_or_file, format="auto", errors="warn", strict=False):
    """Yields the records of a structure file as ``qel.Record`` objects, one at a time.

    ``path_or_file`` is a path or a binary file object; gzip-compressed input is recognised by
    its first bytes. The text of a structure itself goes to ``qel.read_string``. ``format`` is ``"auto"`` (told from the text up to the first record's
    end; a path ending in ``.smi``, ``.smiles`` or ``.smi.gz`` is a SMILES file), ``"sd"``,
    ``"mol"`` (molfiles one after another), ``"contab"``, ``"ctabg"`` or ``"smi"`` (a SMILES
    string and an optional name per line).
    ``errors`` says what happens to a record that cannot be read: ``"warn"`` skips it with a
    ``RecordWarning``, ``"ignore"`` skips it, ``"raise"`` raises ``RecordError``. With
    ``strict`` a record of more than 63 atoms is refused even when only its explicit hydrogens
    make it so; by default they are folded into their atoms. Names and data items are taken as
    UTF-8; bytes that are not UTF-8 become U+FFFD. The text is cut and read without holding the
    GIL, so several threads read in parallel.
    """
    _check_errors(errors)
    if _is_text_not_path(path_or_file):
        raise ValueError("qel.read was given the text of a structure, not a path or file; "
                         "qel.read_string(text) reads records from text")
    name = _source_name(path_or_file)
    if format == "auto" and isinstance(path_or_file, (str, os.PathLike)):
        stem = os.fspath(path_or_file).lower().removesuffix(".gz")
        if stem.endswith((".smi", ".smiles")):
            format = "smi"
    return _read(path_or_file, _qel.RecordSource(format, name, strict), name, errors)


def read_string(text, format="auto", errors="warn", strict=False):
    """Yields the records of ``text``, the content of a structure file as ``str`` (taken as
    UTF-8) or ``bytes``, as ``qel.Record`` objects; their ``source`` is ``"<string>"``.
    ``format``, ``errors`` and ``strict`` are those of ``qel.read``."""
    _check_errors(errors)
    if isinstance(text, str):
        text = text.encode("utf-8")
    elif not isinstance(text, (bytes, bytearray, memoryview)):
        raise TypeError(f"qel.read_string wants str or bytes, not {type(text).__name__}")
    source = _qel.RecordSource(format, "<string>", strict)
    return _read(io.BytesIO(text), source, "<string>", errors)


def _check_errors(errors):
    if errors not in ("warn", "ignore", "raise"):
        raise ValueError(f"errors: warn, ignore or raise, not {errors!r}")


def _is_text_not_path(value):
    """A str or bytes with a line break that names no file: a molfile's text handed to read."""
    if not isinstance(value, (str, bytes)):
        return False
    breaks = "\n\r" if isinstance(value, str) else b"\n\r"
    return any(c in value for c in breaks) and not os.path.exists(value)


def _read(path_or_file, source, name, errors):
    return _qel.RecordStream(_batches(path_or_file, source), Record, _on_refusal(name, errors))


def _batches(path_or_file, source):
    """The records and refusals as lists, a chunk's at a time."""
    if not isinstance(path_or_file, (str, bytes, os.PathLike)):
        return _stream_batches(path_or_file, source, False)
    raw = open(path_or_file, "rb", buffering=0)
    try:
        if _is_plain_file(raw):
            return _qel.FileBatches(source, raw, _CHUNK)
    except BaseException:
        raw.close()
        raise
    return _stream_batches(raw, source, True)


def _is_plain_file(raw):
    """Whether an unbuffered file opened here is a seekable file without gzip's signature; it
    is left at its start."""
    if not raw.seekable():
        return False
    plain = raw.read(len(_GZIP_MAGIC)) != _GZIP_MAGIC
    raw.seek(0)
    return plain


def _stream_batches(raw, source, opened):
    """The batches of a stream, closed at the end when it was opened here."""
    try:
        read_items = _items_reader(_binary(raw), source, opened)
        while True:
            size, items = read_items()
            yield items
            # Let the batch's records go before the next is read, so that their tables are
            # taken again while they are still in the cache.
            items = None
            if not size:
                return
    finally:
        if opened:
            raw.close()


def _items_reader(stream, source, own):
    """A function giving the size of the next chunk of the stream and the items it completes.
    A stream opened here (``own``) is read straight into the source's buffer; a caller's,
    which might keep a view of what it reads into, into one buffer of ours, then fed."""
    if own:
        def read_items():
            room = source.room(_CHUNK)
            try:
                size = stream.readinto(room)
            finally:
                room.release()
            return size, source.commit(size) if size else source.finish()
        return read_items

    # Small chunks keep few records alive at a time.
    buffer = bytearray(_CHUNK)
    view = memoryview(buffer)

    def read_items():
        size = stream.readinto(buffer)
        return size, source.feed(view[:size]) if size else source.finish()
    return read_items


def _on_refusal(name, errors):
    """What becomes of a record that cannot be read; called where the records are asked for,
    so that a warning names the caller's line."""
    def refused(item):
        if errors == "ignore":
            return
        error = RecordError(name, item.index, item.line, item.name, item.reason)
        if errors == "raise":
            raise error
        warnings.warn(str(error), RecordWarning, stacklevel=2)
    return refused


class Query:
    """A substructure query, prepared once and searched for in many records.

    Parameters
    ----------
    structure : path, binary file object, str or bytes, or qel.Record
        The query structure: a path or binary file object (its first record is the query),
        the text of a molfile, or a record already read.
    bond_types : bool, default True
        Bond types must agree as well; False lets any bond of a record stand for any bond of
        the query.
    aromatic : bool, default True
        Rings of alternating single and double bonds and rings written with aromatic bonds
        are both aromatic, in the query and in the records, so a Kekule benzene finds an
        aromatic one; False compares bonds as written.
    steps : int, default qel._qel.DEFAULT_SEARCH_STEPS
        The most atom pairings ``search`` tries per record before it raises
        ``qel.SearchUndecided`` (the default ends well under two seconds); at least 1.

    A query atom on a ring needs a ring atom of the same ring size; a chain atom fits anywhere.
    A structure that cannot be read raises ``qel.RecordError``; one without records
    ``ValueError``.

    Example::

        query = qel.Query("carbonyl.mol")
        hits = [r for r in qel.read("shard.sdf.gz") if query.search(r) is not None]
    """

    def __init__(self, structure, bond_types=True, aromatic=True,
                 steps=_qel.DEFAULT_SEARCH_STEPS):
        if isinstance(structure, Record):
            record = structure
        else:
            text = _is_text_not_path(structure)
            records = (read_string(structure, errors="raise") if text
                       else read(structure, errors="raise"))
            record = next(records, None)
            if record is None:
                shown = "the text given" if text else _source_name(structure)
                raise ValueError(f"no structure in {shown}")
        self._query = _qel.Query(record, bond_types, aromatic, steps)

    @classmethod
    def from_smiles(cls, smiles, bond_types=True, aromatic=True,
                    steps=_qel.DEFAULT_SEARCH_STEPS):
        """A query from a SMILES string (``"c1ccccc1"``), searched as the query of a molfile
        is; ValueError when the string cannot be read."""
        return cls(from_smiles(smiles), bond_types, aromatic, steps)

    @property
    def atoms(self):
        """The number of atoms of the query."""
        return self._query.atoms

    def search(self, record):
        """The atom numbers (1-based, ascending) of the record that the query occupies, or
        ``None`` when the record does not contain it; ``qel.SearchUndecided`` when the steps
        ran out first."""
        return self._query.search(record)


class SearchStopped(RuntimeError):
    """A formula search that used up its ``budget`` before it was complete; ``found`` holds the
    formulas found until then, in search order."""

    def __init__(self, found, budget):
        self.found, self.budget = found, budget
        super().__init__(f"stopped after {budget} candidates with {len(found)} formulas found; "
                         "a larger budget goes further")


def formulas_of_mass(mass, elements, exact=False, tolerance=0.005, valence=False,
                     limit=_qel.DEFAULT_FORMULA_LIMIT, even_electron=False,
                     budget=_qel.DEFAULT_SEARCH_BUDGET):
    """The formulas (``qel.Formula``) whose nominal mass is ``mass`` or, with ``exact``, whose
    exact mass lies within ``tolerance`` of it. ``elements`` maps each symbol (``"C"``,
    ``"Cl"``, ``"D"``, ``"[13C]"``) to its ``(lowest, highest)`` count; ``valence`` keeps only
    formulas that pass the valence test, ``even_electron`` only those with a whole number of
    rings plus double bonds. At most ``limit`` formulas, in search order (counts from the upper
    limits downwards). The search tries at most ``budget`` candidate counts and raises
    ``SearchStopped`` when they run out first."""
    ranges = {symbol: (count, count) if isinstance(count, int) else tuple(count)
              for symbol, count in elements.items()}
    found, stopped = _qel.formulas_of_mass(mass, ranges, exact, tolerance, valence,
                                           even_electron, limit, budget)
    if stopped:
        raise SearchStopped(found, budget)
    return found


def cas_valid(text):
    """True when ``text`` is a CAS number (digits-dd-d) with a right check digit."""
    return _qel.cas_valid(text)


def cas_check_digit(text):
    """The check digit a CAS number of this form should have, or ``None`` when ``text`` is not
    of the form digits-dd-d."""
    return _qel.cas_check_digit(text)


class Grid:
    """Records drawn side by side, ``columns`` to a row, each name beneath: what a notebook shows
    for a list of records (``qel.Grid(records)``). All cells share one scale, ``bond_length``
    points per bond; ``aromatic`` is ``"kekule"`` or ``"dashes"``. A record that cannot be drawn
    keeps an empty cell with the reason beside its name."""

    def __init__(self, records, columns=4, bond_length=24.0, aromatic="kekule", names=True):
        self.records = list(records)
        self.columns, self.bond_length, self.aromatic, self.names = (
            columns, bond_length, aromatic, names)

    def draw(self, path=None, format=None):
        """The grid as PNG bytes or SVG text, written to ``path`` when given; ``format`` is
        ``"png"`` or ``"svg"`` (default: from the path's extension, else PNG)."""
        if format is None:
            format = "svg" if path is not None and os.fsdecode(path).lower().endswith(".svg") \
                else "png"
        picture = _qel._draw_grid(self.records, self.columns, self.bond_length, self.aromatic,
                                  self.names, format)
        if path is not None:
            with open(path, "wb") as out:
                out.write(picture if isinstance(picture, bytes) else picture.encode("utf-8"))
        return picture

    def _repr_svg_(self):
        return self.draw(format="svg")

    def _repr_png_(self):
        return self.draw(format="png")


def draw_grid(records, path=None, format=None, **options):
    """``Grid(records, **options).draw(path, format)``: the records in one picture."""
    return Grid(records, **options).draw(path, format)

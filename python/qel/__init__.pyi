from os import PathLike
from typing import (Any, BinaryIO, Iterable, Iterator, Literal, Mapping, Optional, Sequence,
                    Tuple, Union)

_Source = Union[str, bytes, PathLike, BinaryIO]
_Format = Literal["auto", "sd", "sdf", "mol", "contab", "ctabg", "smi", "smiles"]
_Errors = Literal["warn", "ignore", "raise"]

__version__: str

class RecordError(ValueError):
    source: str
    index: int
    line: int
    name: str
    reason: str
    def __init__(self, source: str, index: int, line: int, name: str, reason: str) -> None: ...

class RecordWarning(UserWarning): ...

class Formula:
    def __init__(self, text: str) -> None: ...
    def __len__(self) -> int: ...
    @property
    def parts(self) -> list[Tuple[str, int, int]]:
        """(symbol, mass number, count) of each part, in Hill order."""
    @property
    def charge(self) -> int: ...
    @property
    def exact_mass(self) -> float: ...
    @property
    def nominal_mass(self) -> int: ...
    @property
    def weight(self) -> float: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class Record:
    @property
    def source(self) -> str: ...
    @property
    def index(self) -> int: ...
    @property
    def line(self) -> int: ...
    @property
    def name(self) -> str: ...
    @property
    def cas(self) -> Optional[str]: ...
    @property
    def data(self) -> dict[str, str]: ...
    @property
    def folded_h(self) -> int: ...
    @property
    def atoms(self) -> int: ...
    @property
    def bonds(self) -> int: ...
    @property
    def rings(self) -> int: ...
    @property
    def formula(self) -> Optional[str]: ...
    @property
    def formula_parts(self) -> Optional[Formula]: ...
    @property
    def weight(self) -> float: ...
    @property
    def exact_mass(self) -> Optional[float]: ...
    @property
    def nominal_mass(self) -> Optional[int]: ...
    @property
    def fragments(self) -> dict[str, int]: ...
    @property
    def smiles(self) -> str: ...
    @property
    def canonical_smiles(self) -> str: ...
    def to_png(
        self,
        width: int = 300,
        height: int = 200,
        smooth: bool = False,
        mode: Literal["skeleton", "hetero", "all", "numbers"] = "hetero",
    ) -> bytes: ...
    def draw(
        self,
        path: Optional[Union[str, PathLike]] = None,
        format: Optional[Literal["png", "svg"]] = None,
        style: Literal["depict", "display"] = "depict",
        size: Optional[tuple[int, int]] = None,
        bond_length: float = 24.0,
        aromatic: Literal["kekule", "dashes"] = "kekule",
        highlight: Sequence[int] = (),
        mode: Literal["skeleton", "hetero", "all", "numbers"] = "hetero",
        smooth: bool = False,
    ) -> Union[bytes, str]: ...
    def _repr_svg_(self) -> Optional[str]: ...
    def _repr_png_(self) -> Optional[bytes]: ...

class Grid:
    records: list[Record]
    columns: int
    bond_length: float
    aromatic: str
    names: bool
    def __init__(
        self,
        records: Iterable[Record],
        columns: int = 4,
        bond_length: float = 24.0,
        aromatic: Literal["kekule", "dashes"] = "kekule",
        names: bool = True,
    ) -> None: ...
    def draw(
        self,
        path: Optional[Union[str, PathLike]] = None,
        format: Optional[Literal["png", "svg"]] = None,
    ) -> Union[bytes, str]: ...
    def _repr_svg_(self) -> str: ...
    def _repr_png_(self) -> bytes: ...
    def to_molblock(self, v3000: bool = False, data: bool = False) -> str:
        """The record as a molfile's text (V2000, or V3000); with data, as an SD record with
        its data items and the closing $$$$ line."""
    def __eq__(self, other: object) -> bool:
        """Equal when structure, name, CAS number and data items are, wherever read."""
    def __hash__(self) -> int: ...
    def __getstate__(self) -> Tuple[str, int, int, bytes]: ...
    def __setstate__(self, state: Tuple[str, int, int, bytes]) -> None: ...

def draw_grid(
    records: Iterable[Record],
    path: Optional[Union[str, PathLike]] = None,
    format: Optional[Literal["png", "svg"]] = None,
    **options: object,
) -> Union[bytes, str]: ...

def read(
    path_or_file: _Source,
    format: _Format = "auto",
    errors: _Errors = "warn",
    strict: bool = False,
) -> Iterator[Record]: ...
def read_string(
    text: Union[str, bytes, bytearray, memoryview],
    format: _Format = "auto",
    errors: _Errors = "warn",
    strict: bool = False,
) -> Iterator[Record]: ...
def to_dataframe(
    records: Iterable[Record],
    columns: Union[str, Sequence[str]] = ...,
    data: Union[bool, Sequence[str]] = True,
) -> Any:
    """A pandas DataFrame, a row per record: the facts named in columns (name, formula,
    weight, exact_mass, nominal_mass, atoms, bonds, rings, cas, folded_h, source, index, line,
    record), then the SD data items (all, those named, or none). Needs pandas."""

def from_smiles(smiles: str, name: str = "", kekulize: bool = True) -> Record: ...

class SearchUndecided(RuntimeError): ...

class Query:
    """A substructure query, prepared once and searched for in many records."""
    def __init__(
        self,
        structure: Union[_Source, Record],
        bond_types: bool = True,
        aromatic: bool = True,
        steps: int = ...,
    ) -> None:
        """structure: a path or binary file object (its first record), the text of a molfile,
        or a record. bond_types: bond types must agree too. aromatic: alternating and aromatic
        ring bonds are alike, in query and records. steps: the most atom pairings search tries
        per record before it raises SearchUndecided (at least 1)."""
    @classmethod
    def from_smiles(
        cls, smiles: str, bond_types: bool = True, aromatic: bool = True, steps: int = ...
    ) -> Query: ...
    @property
    def atoms(self) -> int: ...
    def search(self, record: Record) -> Optional[list[int]]: ...

def formulas_of_mass(
    mass: float,
    elements: Mapping[str, Union[int, Tuple[int, int]]],
    exact: bool = False,
    tolerance: float = 0.005,
    valence: bool = False,
    limit: int = 1000,
    even_electron: bool = False,
    budget: int = 50000000,
) -> list[Formula]: ...

class SearchStopped(RuntimeError):
    found: list[Formula]
    budget: int
def cas_valid(text: str) -> bool: ...
def cas_check_digit(text: str) -> Optional[int]: ...

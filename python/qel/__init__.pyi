from os import PathLike
from typing import BinaryIO, Iterable, Iterator, Literal, Mapping, Optional, Sequence, Tuple, Union

_Source = Union[str, bytes, PathLike, BinaryIO]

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

def draw_grid(
    records: Iterable[Record],
    path: Optional[Union[str, PathLike]] = None,
    format: Optional[Literal["png", "svg"]] = None,
    **options: object,
) -> Union[bytes, str]: ...

def read(
    path_or_file: _Source,
    format: Literal["auto", "sd", "sdf", "mol", "contab", "ctabg"] = "auto",
    errors: Literal["warn", "ignore", "raise"] = "warn",
    strict: bool = False,
) -> Iterator[Record]: ...

class SearchUndecided(RuntimeError): ...

class Query:
    def __init__(
        self,
        structure: Union[_Source, Record],
        bond_types: bool = True,
        aromatic: bool = True,
        steps: int = ...,
    ) -> None: ...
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

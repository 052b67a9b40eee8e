"""Pictures of records: a record without 2D coordinates is refused, not drawn as a blob."""

import io

import pytest

import qel


def record(name, coordinates):
    """An SD record of a chain of carbons at the given x, y coordinates."""
    atoms = "".join(f"{x:10.4f}{y:10.4f}{0:10.4f} C   0  0  0  0  0  0\n" for x, y in coordinates)
    bonds = "".join(f"{i:3d}{i + 1:3d}  1  0\n" for i in range(1, len(coordinates)))
    counts = f"{len(coordinates):3d}{len(coordinates) - 1:3d}  0  0  0  0  0  0  0  0999 V2000\n"
    return f"{name}\n  test\n\n{counts}{atoms}{bonds}M  END\n$$$$\n"


@pytest.mark.parametrize("coordinates, refused", [
    ([(0, 0), (0, 0), (0, 0)], True),
    ([(0, 0), (1.5, 0), (3, 0)], False),
    ([(0, 0)], False),
])
def test_records_without_2d_coordinates_are_refused(coordinates, refused):
    text = record("chain", coordinates).encode()
    [r] = qel.read(io.BytesIO(text))
    if refused:
        with pytest.raises(ValueError, match="no 2D coordinates"):
            r.to_png()
    else:
        assert r.to_png()[:8] == b"\x89PNG\r\n\x1a\n"

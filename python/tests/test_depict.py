"""Pictures of records and of lists of records through the depiction: the notebook hooks,
Record.draw with qelchem draw's options, and qel.Grid."""

import io
import xml.dom.minidom

import pytest

import qel

PNG = b"\x89PNG\r\n\x1a\n"


def chain(name, coordinates):
    """An SD record of a chain of carbons at the given x, y coordinates."""
    atoms = "".join(f"{x:10.4f}{y:10.4f}{0:10.4f} C   0  0  0  0  0  0\n" for x, y in coordinates)
    bonds = "".join(f"{i:3d}{i + 1:3d}  1  0\n" for i in range(1, len(coordinates)))
    counts = f"{len(coordinates):3d}{len(coordinates) - 1:3d}  0  0  0  0  0  0  0  0999 V2000\n"
    return f"{name}\n  test\n\n{counts}{atoms}{bonds}M  END\n$$$$\n"


@pytest.fixture
def caffeine(demo):
    return [r for r in qel.read(demo) if r.name == "caffeine"][0]


def svg_ids(svg):
    document = xml.dom.minidom.parseString(svg.encode("utf-8"))
    return {g.getAttribute("id") for g in document.getElementsByTagName("g")}


def test_notebook_hooks_give_svg_and_png(caffeine):
    svg = caffeine._repr_svg_()
    assert {"atom-1", "bond-1"} <= svg_ids(svg)
    assert caffeine._repr_png_()[:8] == PNG
    assert caffeine.draw(format="svg") == svg


def test_draw_writes_the_format_of_the_path(caffeine, tmp_path):
    png, svg = tmp_path / "c.png", tmp_path / "c.svg"
    assert caffeine.draw(png) == png.read_bytes()
    assert png.read_bytes()[:8] == PNG
    assert caffeine.draw(str(svg)).startswith("<?xml")
    assert svg.read_text(encoding="utf-8").startswith("<?xml")
    longer = caffeine.draw(format="svg", bond_length=48)
    assert longer != svg.read_text(encoding="utf-8"), "a longer bond draws a larger picture"
    display = caffeine.draw(style="display", size=(240, 160))
    assert display == caffeine.to_png(240, 160)


def test_highlight_marks_the_atoms(caffeine):
    ids = svg_ids(caffeine.draw(format="svg", highlight=[1, 2]))
    assert {"highlight-atom-1", "highlight-atom-2"} <= ids
    assert "highlight-atom-3" not in ids


@pytest.mark.parametrize("options", [
    {"format": "gif"}, {"style": "bold"}, {"aromatic": "rings"}, {"bond_length": 0},
    {"size": (10, 10)}, {"style": "display", "format": "svg"},
])
def test_bad_options_raise_value_error(caffeine, options):
    with pytest.raises(ValueError):
        caffeine.draw(**options)


# A record without 2D coordinates (all atoms on one point, or read from SMILES) is drawn from a
# layout of its own: every atom and bond gets its group, and the record itself is left as read.
@pytest.mark.parametrize("make", [
    lambda: next(qel.read(io.BytesIO(chain("flat", [(0, 0), (0, 0), (0, 0)]).encode()))),
    lambda: qel.from_smiles("CCC", name="flat"),
])
def test_record_without_coordinates_is_drawn_from_a_layout(make):
    flat = make()
    ids = svg_ids(flat.draw(format="svg"))
    assert {"atom-1", "atom-2", "atom-3", "bond-1", "bond-2"} <= ids
    assert flat._repr_png_()[:8] == PNG
    assert flat.to_molblock() == make().to_molblock()


def test_grid_of_records_with_names(demo, tmp_path):
    records = list(qel.read(demo))
    [flat] = qel.read(io.BytesIO(chain("flat", [(0, 0), (0, 0)]).encode()))
    grid = qel.Grid(records + [flat], columns=3)
    svg = grid._repr_svg_()
    ids = svg_ids(svg)
    assert {f"r{k}-atom-1" for k in range(1, len(records) + 1)} <= ids
    assert "caffeine" in svg
    assert "flat" in svg and "no 2D coordinates" not in svg
    assert {f"r{len(records) + 1}-atom-1", f"r{len(records) + 1}-atom-2"} <= ids
    assert grid._repr_png_()[:8] == PNG
    out = tmp_path / "grid.svg"
    assert qel.draw_grid(records, out, columns=2) == out.read_text(encoding="utf-8")

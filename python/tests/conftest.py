import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture
def demo():
    return ROOT / "tools" / "qelchem" / "data" / "demo.sdf"


@pytest.fixture
def data_dir():
    return ROOT / "tests" / "data"


@pytest.fixture
def qelchem():
    path = os.environ.get("QEL_QELCHEM")
    if not path:
        pytest.skip("QEL_QELCHEM names the qelchem program (set by ctest)")
    return path

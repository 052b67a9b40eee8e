"""The package reports the version the top CMakeLists.txt declares, at run time and in its
metadata."""

import pathlib
import re
import subprocess
import sys

import qel

ROOT = pathlib.Path(__file__).resolve().parents[2]


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Qel VERSION ([0-9.]+)", text)[1]


def test_module_version_is_the_projects():
    assert qel.__version__ == project_version()


def test_package_metadata_version_is_the_projects():
    run = subprocess.run([sys.executable, "setup.py", "-q", "--version"], cwd=ROOT,
                         capture_output=True, text=True, check=True)
    assert run.stdout.strip().splitlines()[-1] == project_version()

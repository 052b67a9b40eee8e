"""Builds the qel package through the project's CMake: `pip install --no-build-isolation .`"""

import glob
import os
import pathlib
import re
import shutil
import subprocess

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
# The version is set once, in the top CMakeLists.txt.
VERSION = re.search(r"project\(Qel VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text())[1]


class CMakeBuild(build_ext):
    """Configures the project with only what the package needs, builds the native module and
    puts it, with the project's shared libraries, into the package (found through $ORIGIN)."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
             "-DQEL_PYTHON=ON", "-DQEL_BUILD_TESTS=OFF", "-DQEL_BUILD_BENCH=OFF",
             "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON", "-DCMAKE_INSTALL_RPATH=$ORIGIN"],
            check=True)
        jobs = str(os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", str(build), "--target", "_qel", "-j", jobs],
                       check=True)
        target.mkdir(parents=True, exist_ok=True)
        for module in glob.glob(str(build / "python" / "qel" / "_qel*.so")):
            shutil.copy(module, target)
        # Each library under the name it is linked by (its soname), the file behind the link.
        for library in glob.glob(str(build / "**" / "libqel*.so.*"), recursive=True):
            name = os.path.basename(library)
            if name.count(".so.") and name.split(".so.")[1].count(".") == 0:
                shutil.copy(os.path.realpath(library), target / name)


setup(
    version=VERSION,
    ext_modules=[Extension("qel._qel", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)

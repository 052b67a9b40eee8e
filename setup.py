"""Builds the qel package through the project's CMake: `pip install --no-build-isolation .`

The native module is built for the interpreter that runs this build, in a CMake folder of that
interpreter's own, with every core this process may use; each step and the compiler's output
are printed as they come (`pip install -v` shows them).
"""

import glob
import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
# The version is set once, in the top CMakeLists.txt.
VERSION = re.search(r"project\(Qel VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text())[1]


def say(text):
    print(f"qel: {text}", flush=True)


def interpreter_key():
    """Names the interpreter and its ABI: interpreters that share a version (a virtual
    environment's, another installation's) never share a CMake cache."""
    suffix = sysconfig.get_config_var("EXT_SUFFIX") or f".{sys.implementation.cache_tag}.so"
    where = hashlib.sha1(os.path.realpath(sys.executable).encode()).hexdigest()[:8]
    return f"{suffix.strip('.').rsplit('.', 1)[0]}-{where}"


def jobs():
    """The cores this process may run on, or CMAKE_BUILD_PARALLEL_LEVEL when it is set."""
    if os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL"):
        return os.environ["CMAKE_BUILD_PARALLEL_LEVEL"]
    try:
        return str(len(os.sched_getaffinity(0)))
    except AttributeError:
        return str(os.cpu_count() or 1)


def run(command):
    say(" ".join(command))
    # Not captured: CMake's and the compiler's lines go out as they come, where pip sends ours.
    subprocess.run(command, check=True)


def configure_command(build):
    command = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
               "-DQEL_PYTHON=ON", "-DQEL_BUILD_TESTS=OFF", "-DQEL_BUILD_BENCH=OFF",
               "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON", "-DCMAKE_INSTALL_RPATH=$ORIGIN",
               f"-DPython3_EXECUTABLE={sys.executable}",
               f"-DPython3_INCLUDE_DIR={sysconfig.get_paths()['include']}"]
    if shutil.which("ccache") and "CMAKE_CXX_COMPILER_LAUNCHER" not in os.environ:
        command.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")  # rebuilds take seconds
    return command


class CMakeBuild(build_ext):
    """Configures the project with only what the package needs, builds the native module and
    puts it, with the project's shared libraries, into the package (found through $ORIGIN)."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / f"cmake-{interpreter_key()}"
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        say(f"building the native module for {sys.executable} "
            f"(Python {sysconfig.get_python_version()}) in {build}")
        run(configure_command(build))
        run(["cmake", "--build", str(build), "--target", "_qel", "-j", jobs()])
        target.mkdir(parents=True, exist_ok=True)
        module = build / "python" / "qel" / pathlib.Path(self.get_ext_filename(ext.name)).name
        if not module.exists():
            raise RuntimeError(f"CMake built no {module.name}: it was configured for another "
                               "interpreter than the one running this build")
        shutil.copy(module, target)
        # Each library under the name it is linked by (its soname), the file behind the link.
        for library in glob.glob(str(build / "**" / "libqel*.so.*"), recursive=True):
            name = os.path.basename(library)
            if name.count(".so.") and name.split(".so.")[1].count(".") == 0:
                shutil.copy(os.path.realpath(library), target / name)
        say(f"native module and libraries copied to {target}")


setup(
    version=VERSION,
    ext_modules=[Extension("qel._qel", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)

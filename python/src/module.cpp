// The native part of the qel package; qel/__init__.py gives it its Python face.
#include <pybind11/pybind11.h>

#include "python/src/bindings.h"
#include "qel/version.h"

namespace qelpy {

pybind11::str ToPython(const std::string& text) {
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return pybind11::str(text);
    return pybind11::bytes(text).attr("decode")("cp1252", "replace");
}

pybind11::str FromFileText(const std::string& text) {
    return pybind11::bytes(text).attr("decode")("utf-8", "replace");
}

std::string FromPython(const pybind11::str& text) {
    try {
        return text.attr("encode")("cp1252").cast<std::string>();
    } catch (const pybind11::error_already_set&) {
        throw pybind11::value_error("text outside Windows-1252: " + text.cast<std::string>());
    }
}

void SetPythonError() {
    try {
        throw;
    } catch (pybind11::error_already_set& e) {
        e.restore();
    } catch (const pybind11::builtin_exception& e) {
        e.set_error();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unknown C++ exception");
    }
}

}  // namespace qelpy

PYBIND11_MODULE(_qel, m) {
    m.doc() = "Native chemistry of the qel package; use the qel module itself.";
    m.attr("__version__") = QEL_VERSION_STRING;
    qelpy::BindRecords(m);
    qelpy::BindRecordStream(m);
    qelpy::BindDepict(m);
    qelpy::BindFormulas(m);
    qelpy::BindSmiles(m);
}

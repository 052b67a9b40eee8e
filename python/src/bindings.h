#pragma once
// Pieces the binding files share.

#include <pybind11/pybind11.h>

#include <string>

#include "chem/cform.h"
#include "chem/cstruct.h"
#include "python/src/record_source.h"

namespace qelpy {

// Texts of the chemistry are single bytes in Windows-1252; Python gets them as str.
pybind11::str ToPython(const std::string& text);
// Text of a structure file (names, data items) as the file holds it: UTF-8, with what is no
// valid UTF-8 shown as U+FFFD.
pybind11::str FromFileText(const std::string& text);
// And back: characters outside Windows-1252 raise ValueError.
std::string FromPython(const pybind11::str& text);

// For calls that come straight from Python's type slots, past pybind11: turns the exception
// being handled into the Python error it stands for.
void SetPythonError();

// A qel.Formula of these parts (merged and put in Hill order) and net charge.
pybind11::object FormulaObject(const qel::Cform::TFormulaRec& parts, int32_t charge = 0);

// A qel.Record of a parsed record, and the parsed record behind a qel.Record.
pybind11::object WrapRecord(PooledRecord parsed);
const ParsedRecord& ParsedOf(pybind11::handle record);
// The table and extras behind a qel.Record; a cast error (TypeError) for anything else.
struct RecordParts {
    const qel::Cstruct::TCTab& tab;
    const qel::Cstruct::MolExtras& extras;
};
RecordParts PartsOfRecord(const pybind11::handle& record);

// The next chunk, up to n bytes, of the file behind fd read into source (a RecordSource): the
// list of records and refusals it completes, ended at the end of the file; null with a Python
// error set when it cannot be read.
PyObject* ReadChunk(PyObject* source, int fd, size_t n, bool& ended);

void BindRecords(pybind11::module_& m);
void BindRecordStream(pybind11::module_& m);  // and FileBatches
void BindDepict(pybind11::module_& m);        // after BindRecords: adds to qel.Record
void BindFormulas(pybind11::module_& m);
void BindSmiles(pybind11::module_& m);

}  // namespace qelpy

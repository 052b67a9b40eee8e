// SMILES: records read from SMILES, and the SMILES and canonical SMILES of any record.
#include <memory>
#include <string>

#include "chem/smiles.h"
#include "python/src/bindings.h"

namespace py = pybind11;

namespace qelpy {

namespace {

// Records from SMILES come from a pool of their own: their marks are set on every take, and no
// record a file reader takes carries any.
RecordPool& smilesPool() {
    static RecordPool* const pool = RecordPool::Open("<smiles>");
    return *pool;
}

py::object fromSmiles(const std::string& text, const py::str& name, bool kekulize) {
    PooledRecord parsed = smilesPool().Take();
    auto notes = std::make_shared<qel::Smiles::Notes>();
    const qel::Smiles::ReadResult r = qel::Smiles::Read(text, parsed->tab, notes.get(), {kekulize});
    if (!r.ok)
        throw py::value_error(r.reason + " at character " + std::to_string(r.position) + " of " +
                              text);
    parsed->tab.SetStrucName(FromPython(name));
    parsed->extras.Clear();
    parsed->index = 1;
    parsed->line = 1;
    parsed->smiles = std::move(notes);
    return WrapRecord(std::move(parsed));
}

// A read-only property of qel.Record worked out from its parsed record.
template <std::string (*Text)(const qel::Cstruct::TCTab&, const qel::Smiles::Notes*)>
py::object recordText(const char* doc) {
    const py::cpp_function get([](py::handle record) {
        const ParsedRecord& p = ParsedOf(record);
        return Text(p.tab, p.smiles.get());
    });
    return py::module_::import("builtins").attr("property")(get, py::none(), py::none(), doc);
}

}  // namespace

void BindSmiles(py::module_& m) {
    m.def("from_smiles", &fromSmiles, py::arg("smiles"), py::arg("name") = py::str(""),
          py::arg("kekulize") = true,
          "A qel.Record read from a SMILES string; ValueError names the character where the "
          "string went wrong and why.");
    py::object record = m.attr("Record");
    record.attr("smiles") = recordText<&qel::Smiles::Write>(
        "The structure as SMILES in its atom order; stereo marks where it was read from SMILES.");
    record.attr("canonical_smiles") = recordText<&qel::Smiles::Canonical>(
        "The canonical SMILES: the same text for every atom order of the structure, aromatic "
        "rings in lower case; stereo marks where it was read from SMILES.");
}

}  // namespace qelpy

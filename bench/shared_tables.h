#pragma once
// The shared real-world SD files' records, read once and held in memory for the benchmarks that
// time work per record.
#include <memory>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "platform/core/textfile.h"

namespace qel::bench {

using Tables = std::vector<std::unique_ptr<Cstruct::TCTab>>;

inline const char* const kSharedFiles[] = {"bzr.sdf", "cdk2.sdf", "egfr.sdf"};

// The records of one SD file of the shared data that the table holds; none when it is missing.
inline Tables ReadSharedFile(const std::string& name) {
    Tables records;
    TTextReader reader;
    if (!reader.Open(std::string(QEL_SHARED_DATA_DIR) + "/" + name)) return records;
    while (!reader.Eof()) {
        auto t = std::make_unique<Cstruct::TCTab>(nullptr);
        if (t->ReadFromMDLSDFile(reader, nullptr)) records.push_back(std::move(t));
    }
    return records;
}

// The records of all kSharedFiles, in file order.
inline const Tables& SharedTables() {
    static const Tables all = [] {
        Tables tables;
        for (const char* name : kSharedFiles)
            for (auto& t : ReadSharedFile(name)) tables.push_back(std::move(t));
        return tables;
    }();
    return all;
}

}  // namespace qel::bench

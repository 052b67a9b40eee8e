#pragma once
// Form descriptions in component tests: published properties set by text, written to a
// description and read back into a new component.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/formfile.h"
#include "platform/core/typinfo.h"

namespace qel::test {

// Sets every (path, text) pair on original, writes its description and reads that back. Each
// property must read the same text on both, and the copy must write the same description.
// Returns the copy for further checks; null, after a reported failure, when the description does
// not give back a T.
template <class T, class Changes>
std::unique_ptr<T> RoundTripProperties(T& original, const Changes& changed) {
    for (const auto& [path, text] : changed) SetPropText(original, path, text);
    for (const auto& [path, text] : changed) EXPECT_EQ(GetPropText(original, path), text) << path;
    const std::string description = WriteComponentText(original);
    std::unique_ptr<TComponent> loaded(CreateComponentFromText(description, nullptr));
    auto* copy = dynamic_cast<T*>(loaded.get());
    if (copy == nullptr) {
        ADD_FAILURE() << "the description does not give back the class:\n" << description;
        return nullptr;
    }
    loaded.release();
    for (const auto& [path, text] : changed) EXPECT_EQ(GetPropText(*copy, path), text) << path;
    EXPECT_EQ(WriteComponentText(*copy), description);
    return std::unique_ptr<T>(copy);
}

}  // namespace qel::test

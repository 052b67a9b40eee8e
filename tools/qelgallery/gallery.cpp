/*
 * Finds the gallery's form descriptions, reads one into an owned TForm through the platform's
 * streaming, moves virtual time on, and writes the form and its report lists' row editors to PNG.
 */
#include "tools/qelgallery/gallery.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/formfile.h"
#include "platform/graphics/graphics.h"
#include "platform/testing/headless.h"
#include "tools/common/packages.h"
#include "tools/qelgallery/report_list_file.h"

namespace fs = std::filesystem;

namespace qelgallery {

std::vector<std::string> FindForms(const std::string& dir) {
    std::vector<std::string> forms;
    // With the error code, a missing folder gives an empty list, not an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == kFormExtension)
            forms.push_back(entry.path().string());
    std::sort(forms.begin(), forms.end());
    return forms;
}

std::unique_ptr<qel::TForm> LoadForm(const std::string& path) {
    RegisterPackages();
    const fs::path absolute = fs::absolute(path);
    if (!fs::is_regular_file(absolute)) throw qel::EFOpenError("Cannot open file " + path);
    // Held through the read so that names in the description resolve beside it, which is why only
    // the bare file name is passed.
    qeltools::WorkingFolder folder(absolute.parent_path());
    std::unique_ptr<qel::TComponent> root(
        qel::CreateComponentFromFile(absolute.filename().string(), nullptr));
    auto* form = dynamic_cast<qel::TForm*>(root.get());
    if (!form) throw qel::Exception(path + ": the description's root is not a TForm");
    // Released only after the cast succeeded; a root of another class is still deleted by root
    // when the exception leaves.
    root.release();
    return std::unique_ptr<qel::TForm>(form);
}

void Settle(uint32_t ms) {
    qel::Application->ProcessMessages();
    if (ms > 0) qel::Headless::AdvanceTime(ms);
}

void RenderForm(qel::TForm& form, const std::string& pngPath) {
    qel::CaptureControl(form)->SaveToFile(pngPath);
    RenderRowEditors(form, fs::path(pngPath).parent_path().string());
}

std::string PictureName(const std::string& formPath) {
    return fs::path(formPath).stem().string() + ".png";
}

}  // namespace qelgallery

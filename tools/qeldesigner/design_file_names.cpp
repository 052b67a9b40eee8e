#include "tools/qeldesigner/design_file_names.h"

#include <filesystem>
#include <memory>

#include "gui/mtproped.h"
#include "platform/controls/designintf.h"
#include "tools/common/packages.h"

namespace fs = std::filesystem;

namespace qeldesigner {

namespace {

// A folder by its full name; empty is the working folder.
fs::path fullFolder(const std::string& folder) {
    return (folder.empty() ? fs::current_path() : fs::absolute(folder)).lexically_normal();
}

bool isFileNameEditor(qel::TPropertyEditor* editor) {
    return dynamic_cast<qel::Mtproped::TFDFileNameProperty*>(editor) != nullptr;
}

// Rewrites the component's relative file names; the setters check the files in folder to.
int rebaseComponent(qel::TComponent& component, const std::string& from, const std::string& to) {
    const qel::TClassInfo* info = qel::GetClassInfo(component);
    if (!info) return 0;
    int changed = 0;
    for (const qel::TPropInfo* prop : info->PublishedProps()) {
        if (prop->Kind != qel::tkString) continue;
        std::unique_ptr<qel::TPropertyEditor> editor =
            qel::GetPropertyEditor(component, prop->Name);
        if (!isFileNameEditor(editor.get())) continue;
        const std::string name = editor->GetValue();
        const std::string rebased = RebasedFileName(name, from, to);
        if (rebased == name) continue;
        editor->SetValue(rebased);
        ++changed;
    }
    return changed;
}

}  // namespace

std::string RebasedFileName(const std::string& name, const std::string& from,
                            const std::string& to) {
    if (name.empty() || fs::path(name).is_absolute()) return name;
    const fs::path target = (fullFolder(from) / name).lexically_normal();
    const fs::path relative = target.lexically_relative(fullFolder(to));
    // Folders without a relative way between them keep the file by its full name.
    return relative.empty() ? target.string() : relative.string();
}

int RebaseFileNames(qel::TForm& form, const std::string& from, const std::string& to) {
    qeltools::WorkingFolder inFolder{fullFolder(to)};
    int changed = rebaseComponent(form, from, to);
    for (int i = 0; i < form.ComponentCount(); ++i)
        changed += rebaseComponent(*form.GetComponent(i), from, to);
    return changed;
}

}  // namespace qeldesigner

#pragma once
// The object inspector's rows, free of windows: for the inspected components (one, or the
// properties a multiple selection has in common) their published properties in the order the
// class publishes them, each with its value as form descriptions show it and what kind of
// editing its property editor offers. Sub-objects (Font, NeedleLayout) and sets expand into
// rows of their own. Every value set or dialog run through an editor is one undo step.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/designintf.h"
#include "tools/qeldesigner/design_document.h"

namespace qeldesigner {

enum class RowKind : uint8_t {
    Text,           // typed in
    ValueList,      // picked from Values (enumerations, Booleans, colours)
    Dialog,         // a button runs the editor's dialog (it may be typed in too)
    SubProperties,  // expands into rows of its own
    ReadOnly
};

struct InspectorRow {
    std::string path;  // "Font.Name"; "Name" for the component's name
    std::string name;  // the last part of the path
    int depth = 0;     // 0 for the component's own properties
    std::string value;
    bool mixed = false;  // the inspected components differ (value is the first one's)
    RowKind kind = RowKind::Text;
    bool hasValueList = false;  // Values offers choices (also for Dialog rows, e.g. colours)
    bool expanded = false;
};

class InspectorRows {
  public:
    explicit InspectorRows(DesignDocument& document);

    // Builds the rows again for what the document inspects now.
    void Refresh();
    const std::vector<InspectorRow>& Rows() const { return rows_; }
    const InspectorRow* Find(const std::string& path) const;

    void SetExpanded(const std::string& path, bool expanded);
    // The choices of a value list row, in the order the editor gives them.
    std::vector<std::string> Values(const std::string& path) const;
    // Sets the value on every inspected component through their editors, as one change; the
    // reason when the value does not fit (nothing is changed then).
    std::optional<std::string> SetValue(const std::string& path, const std::string& value);
    // Runs the dialog of the first inspected component's editor as one change.
    std::optional<std::string> Edit(const std::string& path);
    // The editor of a row for the first inspected component (a view may want its details);
    // nullptr for the name row and unknown paths.
    std::unique_ptr<qel::TPropertyEditor> EditorFor(const std::string& path) const;

    // The component selector: "Name: TClass" of the form and of each of its components.
    std::vector<std::string> ComponentList() const;
    // What the selector shows for a multiple selection ("3 components"), empty otherwise.
    std::string SelectionSummary() const;
    // Selects the named component (the form's name clears the selection).
    bool SelectComponent(const std::string& name);

  private:
    void addRows(qel::TPersistent& first, const std::string& prefix, int depth);
    void addRow(qel::TPersistent& holder, const qel::TPropInfo& prop, const std::string& path,
                int depth);

    DesignDocument& document_;
    std::vector<InspectorRow> rows_;
    std::vector<std::string> expanded_;
};

}  // namespace qeldesigner

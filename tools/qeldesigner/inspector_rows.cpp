/*
 * Builds the inspector's flat list of rows from the published properties of the first inspected
 * component, and applies edits back through property editors. Only properties that every inspected
 * component also publishes with the same kind get a row. Refresh clears the rows and adds the Name
 * row, then addRows walks the class's published properties. addRow recurses into expanded
 * class-valued properties and lists an expanded set as one True/False row per member. Dotted paths
 * such as "Font.Name" or "Anchors.akLeft" key the expanded_ list, which survives each Refresh, and
 * the lookups in Find, Values, SetValue and Edit. SetValue and Edit wrap their work in a
 * ChangeScope, turn any exception into the returned refusal text and end with Refresh.
 */
#include "tools/qeldesigner/inspector_rows.h"

#include <algorithm>

namespace qeldesigner {

namespace {

// The name row's path and label; addRows skips the top-level published property of this name so
// the component's name is not listed twice.
constexpr const char* kNamePath = "Name";

struct PathParts {
    std::string parent;  // empty for a property of the component itself
    std::string last;
};

// Splits at the last dot: "Font.Name" gives parent "Font" and last "Name", while a path without a
// dot gives an empty parent and the whole path as last.
PathParts splitPath(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return {std::string(), path};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

// The set property a member row belongs to ("Anchors" of "Anchors.akLeft"), or nullptr.
const qel::TPropInfo* owningSet(qel::TPersistent& component, const std::string& path) {
    const PathParts parts = splitPath(path);
    // Only a dotted path can name a set member, so "Anchors" itself gives nullptr here.
    if (parts.parent.empty()) return nullptr;
    const qel::TPropInfo* prop = qel::FindPublishedProp(component, parts.parent);
    // A parent of any other kind, such as a class-valued sub-object, means the path is an ordinary
    // nested property and not a set member.
    return prop && prop->Kind == qel::tkSet ? prop : nullptr;
}

// Lets FindPublishedProp report the object that holds the last part of the path, then asks for an
// editor of that last name on it; nullptr when the path does not resolve or no holder is reported.
std::unique_ptr<qel::TPropertyEditor> editorAt(qel::TPersistent& component,
                                               const std::string& path) {
    qel::TPersistent* holder = nullptr;
    if (!qel::FindPublishedProp(component, path, &holder) || !holder) return nullptr;
    return qel::GetPropertyEditor(*holder, splitPath(path).last);
}

// Reads a property as text and returns an empty string when reading throws, so one failing getter
// does not stop the rows being built; the empty text then also takes part in addRow's mixed
// comparison.
std::string safeValue(qel::TPersistent& component, const std::string& path) {
    try {
        return qel::GetPropText(component, path);
    } catch (const std::exception&) {
        return std::string();
    }
}

// The checks run in priority order: read-only wins over every other attribute, and an editor
// reporting both paSubProperties and paDialog becomes SubProperties.
RowKind kindOf(qel::TPropertyAttributes a) {
    if (a.Contains(qel::paReadOnly)) return RowKind::ReadOnly;
    if (a.Contains(qel::paSubProperties)) return RowKind::SubProperties;
    if (a.Contains(qel::paDialog)) return RowKind::Dialog;
    if (a.Contains(qel::paValueList)) return RowKind::ValueList;
    return RowKind::Text;
}

// Sets or clears one member of a set property through its editor.
void setMember(qel::TPersistent& component, const std::string& path, const std::string& value) {
    // SetValue calls this only after owningSet found a set for this path.
    const qel::TPropInfo* set = owningSet(component, path);
    const PathParts parts = splitPath(path);
    // The member's position in the set's enumeration picks its bit: if akLeft is the first name,
    // "Anchors.akLeft" gives ordinal 0 and bit 1.
    const int ordinal = set->EnumInfo() ? set->EnumInfo()->Ordinal(parts.last) : -1;
    if (ordinal < 0) throw qel::Exception("unknown member " + parts.last);
    // Only True or False in any letter case is accepted, the two choices Values offers for member
    // rows.
    if (!qel::SameText(value, "True") && !qel::SameText(value, "False"))
        throw qel::Exception("'" + value + "' is neither True nor False");
    qel::TPersistent* holder = nullptr;
    // The object holding the set is needed so the current bits can be read and only the one member
    // changes.
    qel::FindPublishedProp(component, parts.parent, &holder);
    uint64_t bits = static_cast<uint64_t>(set->GetOrd(*holder));
    const uint64_t bit = uint64_t{1} << ordinal;
    // Example: bits 0b0101 with ordinal 1 and "True" give 0b0111; with ordinal 2 and "False" they
    // give 0b0001.
    bits = qel::SameText(value, "True") ? (bits | bit) : (bits & ~bit);
    // The new bits go through the whole set's editor as set text, so they are written the same way
    // a typed set value would be.
    editorAt(component, parts.parent)->SetValue(qel::SetToText(set->EnumInfo(), bits));
}

}  // namespace

// Rows are built at once so Rows is filled before any caller reads it; expanded_ starts empty, so
// every sub-object and set starts collapsed.
InspectorRows::InspectorRows(DesignDocument& document) : document_(document) { Refresh(); }

// Rows are rebuilt from nothing each time, so only expanded_ carries over, and values and the
// common properties are read anew.
void InspectorRows::Refresh() {
    rows_.clear();
    const std::vector<qel::TComponent*> inspected = document_.Inspected();
    // The first inspected component supplies the rows' structure and values; the others only drop
    // rows or mark them mixed.
    qel::TComponent& first = *inspected.front();
    InspectorRow name;
    name.path = name.name = kNamePath;
    name.value = first.GetName();
    // With several components selected the name row is mixed and read-only, matching SetValue's
    // refusal to give them one name.
    name.mixed = inspected.size() > 1;
    name.kind = inspected.size() > 1 ? RowKind::ReadOnly : RowKind::Text;
    rows_.push_back(name);
    addRows(first, std::string(), 0);
}

// Depth 0 means the component's own properties; nested calls pass a prefix ending in a dot, so
// each path is the full dotted path from the component.
void InspectorRows::addRows(qel::TPersistent& holder, const std::string& prefix, int depth) {
    const qel::TClassInfo* ci = qel::GetClassInfo(holder);
    if (!ci) return;
    for (const qel::TPropInfo* prop : ci->PublishedProps()) {
        // Method-kind properties get no rows, and only the top-level Name is skipped, since
        // Refresh already added it; a sub-object's Name is still listed.
        if (prop->Kind == qel::tkMethod || (depth == 0 && qel::SameText(prop->Name, kNamePath)))
            continue;
        addRow(holder, *prop, prefix + prop->Name, depth);
    }
}

void InspectorRows::addRow(qel::TPersistent& holder, const qel::TPropInfo& prop,
                           const std::string& path, int depth) {
    const std::vector<qel::TComponent*> inspected = document_.Inspected();
    // The full path is looked up on every inspected component, so "Font.Size" is kept only when
    // each one reaches a property of the same kind there; returning drops the row and its
    // children.
    for (qel::TComponent* other : inspected) {
        const qel::TPropInfo* p = qel::FindPublishedProp(*other, path);
        if (!p || p->Kind != prop.Kind) return;  // not common to the whole selection
    }
    // A property with no editor gets no row.
    std::unique_ptr<qel::TPropertyEditor> editor = qel::GetPropertyEditor(holder, prop.Name);
    if (!editor) return;
    InspectorRow row;
    row.path = path;
    row.name = prop.Name;
    row.depth = depth;
    const qel::TPropertyAttributes attributes = editor->GetAttributes();
    row.kind = kindOf(attributes);
    // Kept apart from kind because a Dialog row may still offer a value list, which kindOf's
    // priority hides.
    row.hasValueList = attributes.Contains(qel::paValueList);
    qel::TComponent& first = *inspected.front();
    // A sub-object shows its class name in parentheses instead of text and is never marked mixed.
    row.value = prop.Kind == qel::tkClass
                    ? "(" + qel::GetClassInfo(*prop.GetObject(holder))->Name + ")"
                    : safeValue(first, path);
    // Any component whose text differs from the first's marks the row mixed, while value stays the
    // first component's text.
    for (qel::TComponent* other : inspected)
        if (prop.Kind != qel::tkClass && safeValue(*other, path) != row.value) row.mixed = true;
    // Expansion is remembered by path, so it survives rebuilding.
    row.expanded = std::find(expanded_.begin(), expanded_.end(), path) != expanded_.end();
    rows_.push_back(row);
    if (!row.expanded) return;
    if (prop.Kind == qel::tkClass) {
        addRows(*prop.GetObject(holder), path + ".", depth + 1);
    } else if (prop.Kind == qel::tkSet && prop.EnumInfo()) {
        // The bits come from the first component only, so member rows are never marked mixed.
        const uint64_t bits = static_cast<uint64_t>(prop.GetOrd(holder));
        const std::vector<std::string>& names = prop.EnumInfo()->Names;
        for (size_t i = 0; i < names.size(); ++i) {
            InspectorRow member;
            member.path = path + "." + names[i];
            member.name = names[i];
            member.depth = depth + 1;
            member.value = (bits >> i) & 1 ? "True" : "False";
            // Member rows are edited as a two-choice list; Values and SetValue recognise them
            // through owningSet rather than through an editor.
            member.kind = RowKind::ValueList;
            member.hasValueList = true;
            rows_.push_back(member);
        }
    }
}

// Paths compare without regard to case, and the first matching row wins.
const InspectorRow* InspectorRows::Find(const std::string& path) const {
    for (const InspectorRow& row : rows_)
        if (qel::SameText(row.path, path)) return &row;
    return nullptr;
}

// Erasing first keeps each path at most once in expanded_; the rebuild then shows or hides the
// children.
void InspectorRows::SetExpanded(const std::string& path, bool expanded) {
    std::erase(expanded_, path);
    if (expanded) expanded_.push_back(path);
    Refresh();
}

// Set member rows have no editor of their own, so their choices are fixed; other rows ask the
// first component's editor, and an unresolved path gives an empty list.
std::vector<std::string> InspectorRows::Values(const std::string& path) const {
    qel::TComponent& first = *document_.Inspected().front();
    if (owningSet(first, path)) return {"False", "True"};
    std::unique_ptr<qel::TPropertyEditor> editor = editorAt(first, path);
    return editor ? editor->GetValues() : std::vector<std::string>{};
}

// Returns nullopt when the value was taken, or the refusal text.
std::optional<std::string> InspectorRows::SetValue(const std::string& path,
                                                   const std::string& value) {
    const std::vector<qel::TComponent*> inspected = document_.Inspected();
    // The name goes through the document's rename rather than an editor, and only while exactly
    // one component is inspected.
    if (qel::SameText(path, kNamePath)) {
        if (inspected.size() != 1) return "several components cannot share one name";
        std::optional<std::string> refused = document_.Rename(*inspected.front(), value);
        Refresh();
        return refused;
    }
    std::optional<std::string> refused;
    try {
        // One change scope spans the loop, so all components change as one step; an exception
        // leaves the loop at the failing component and becomes the refusal text.
        ChangeScope change(document_, "Set " + path);
        for (qel::TComponent* component : inspected) {
            // A set member is handled through its set's editor, so it is recognised before any
            // editor is looked up at the member's own path.
            if (owningSet(*component, path)) {
                setMember(*component, path, value);
                continue;
            }
            std::unique_ptr<qel::TPropertyEditor> editor = editorAt(*component, path);
            if (!editor) throw qel::Exception("unknown property " + path);
            if (editor->GetAttributes().Contains(qel::paReadOnly))
                throw qel::Exception(path + " is read-only");
            editor->SetValue(value);
        }
    } catch (const std::exception& e) {
        refused = e.what();
    }
    // Rows are rebuilt after success and refusal alike, so they show what the components hold
    // afterwards.
    Refresh();
    return refused;
}

// Runs the first component's editor dialog in one change scope; an unknown path or anything the
// dialog throws becomes the returned refusal.
std::optional<std::string> InspectorRows::Edit(const std::string& path) {
    std::optional<std::string> refused;
    try {
        ChangeScope change(document_, "Edit " + path);
        std::unique_ptr<qel::TPropertyEditor> editor = EditorFor(path);
        if (!editor) throw qel::Exception("unknown property " + path);
        editor->Edit();
    } catch (const std::exception& e) {
        refused = e.what();
    }
    Refresh();
    return refused;
}

std::unique_ptr<qel::TPropertyEditor> InspectorRows::EditorFor(const std::string& path) const {
    // The name row has no property editor; it changes only through SetValue's rename.
    if (qel::SameText(path, kNamePath)) return nullptr;
    return editorAt(*document_.Inspected().front(), path);
}

// The form comes first, then each component with a non-empty name, since the selector picks
// components by name.
std::vector<std::string> InspectorRows::ComponentList() const {
    std::vector<std::string> list;
    auto entry = [](qel::TComponent& c) {
        const qel::TClassInfo* ci = qel::GetClassInfo(c);
        // Falls back to ClassName when no class info is found, giving entries such as "Meter1:
        // TMeter".
        return c.GetName() + ": " + (ci ? ci->Name : c.ClassName());
    };
    list.push_back(entry(document_.Form()));
    for (qel::TComponent* c : document_.Components())
        if (!c->GetName().empty()) list.push_back(entry(*c));
    return list;
}

std::string InspectorRows::SelectionSummary() const {
    const size_t count = document_.Inspected().size();
    // A single component or none gives an empty string.
    return count > 1 ? std::to_string(count) + " components" : std::string();
}

// Returns false when the document finds no component of that name; picking the form clears the
// selection instead of selecting it.
bool InspectorRows::SelectComponent(const std::string& name) {
    qel::TComponent* c = document_.FindComponent(name);
    if (!c) return false;
    if (c == &document_.Form())
        document_.Selection().Clear();
    else
        document_.Selection().Select(c);
    Refresh();
    return true;
}

}  // namespace qeldesigner

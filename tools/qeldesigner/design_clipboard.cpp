/*
 * Copies and pastes components as form description text. Copying splits the form's saved text into
 * lines and cuts out the "object Name: ... end" block of each selected component that is not
 * inside another selected one. Pasting wraps the text in a form object, parses it, and refuses the
 * whole text when it cannot be parsed or a class cannot be created. It then rewrites each object's
 * header line to a name the form does not have, reads the renamed text into the form within one
 * ChangeScope, moves pasted controls into the given parent and off identical sibling rectangles,
 * and selects them. A failure comes back as a reason; nullopt means the components were pasted.
 */
#include "tools/qeldesigner/design_clipboard.h"

#include <set>
#include <sstream>

#include "platform/controls/clipbrd.h"
#include "platform/core/formfile.h"
#include "platform/core/formfile_tree.h"
#include "tools/qeldesigner/design_commands.h"

namespace qeldesigner {

namespace {

// Pasted controls that would lie exactly on a sibling move on by this much.
constexpr int32_t kPasteOffset = 8;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n', so lines hold no line end.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The block "object Name: ..." to its "end" in the form's text, moved to the left margin. The
// form writes each component once, with its children inside its block.
std::string objectBlock(const std::vector<std::string>& lines, const std::string& name) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // Empty lines and lines of spaces alone cannot start a block.
        const size_t indent = lines[i].find_first_not_of(' ');
        if (indent == std::string::npos ||
            lines[i].compare(indent, 7 + name.size() + 1, "object " + name + ":") != 0)
            continue;
        // Only an "end" at the header's own indentation closes this block; the ends of nested
        // children lie deeper.
        const std::string end = std::string(indent, ' ') + "end";
        std::string block;
        for (size_t j = i; j < lines.size(); ++j) {
            // Removes the header's indentation from every line; min keeps lines shorter than it,
            // such as empty ones, from throwing. With indent 2, "  object X: TButton" becomes
            // "object X: TButton".
            block += lines[j].substr(std::min(indent, lines[j].size())) + "\n";
            if (lines[j] == end) return block;
        }
    }
    // No such header, or no closing "end" for it, gives an empty block.
    return std::string();
}

bool insideSelected(const DesignSelection& selection, const qel::TComponent& c) {
    // A component that is not a control has no parent here, so it is never inside a selection.
    auto* control = dynamic_cast<const qel::TControl*>(&c);
    for (const qel::TWinControl* p = control ? control->GetParent() : nullptr; p;
         p = p->GetParent())
        if (selection.Contains(p)) return true;
    return false;
}

// The first class of the tree that cannot be created, or empty.
std::string unknownClass(const qel::formfile::Object& o) {
    const qel::TComponentClass cls = qel::FindClass(o.className);
    // Checked before anything is created, so a tree holding any class that cannot be created
    // pastes nothing.
    if (!cls || !cls->Factory) return o.className;
    for (const qel::formfile::Object& child : o.children)
        if (std::string name = unknownClass(child); !name.empty()) return name;
    return std::string();
}

// Gives every object a name the form does not have yet, by rewriting its header line; returns
// the name it got.
std::string renameObjects(const DesignDocument& document, const qel::formfile::Object& o,
                          std::vector<std::string>& lines, std::set<std::string>& taken) {
    auto used = [&](const std::string& n) {
        // Names are compared in lower case, and a name counts as used when empty, already on the
        // form, or given earlier in this same paste.
        return n.empty() || document.FindComponent(n) || taken.count(qel::LowerCase(n));
    };
    std::string name = o.name;
    // The object's own name is tried first; when used, UniqueName is asked, and a result already
    // taken in this paste, which the form does not know yet, gets "_n" added, the loop trying
    // again until a free name is found.
    for (int n = 1; used(name); ++n) {
        name = document.UniqueName(o.className);
        if (taken.count(qel::LowerCase(name))) name += "_" + std::to_string(n);
    }
    taken.insert(qel::LowerCase(name));
    // o.line is 1-based within the wrapped text, and lines is split from that same text, so line -
    // 1 is the object's header.
    std::string& header = lines[o.line - 1];
    const size_t at = header.find("object ") + 7;
    const size_t colon = header.find(':', at);
    // Replaces what stands between "object " and the colon, keeping the ": Class" part.
    header = header.substr(0, at) + name + header.substr(colon == std::string::npos ? at : colon);
    for (const qel::formfile::Object& child : o.children)
        renameObjects(document, child, lines, taken);
    return name;
}

void moveOffSiblings(qel::TControl& control) {
    const qel::TWinControl* parent = control.GetParent();
    auto covers = [&] {
        for (const qel::TControl* sibling : parent->Controls())
            if (sibling != &control && sibling->GetBoundsRect() == control.GetBoundsRect())
                return true;
        return false;
    };
    // Nothing moves without a parent; each step moves right and down by kPasteOffset, at most 100
    // times.
    for (int tries = 0; parent && covers() && tries < 100; ++tries)
        control.SetBounds(control.GetLeft() + kPasteOffset, control.GetTop() + kPasteOffset,
                          control.GetWidth(), control.GetHeight());
}

}  // namespace

std::string SelectionText(const DesignDocument& document) {
    const std::vector<std::string> lines = splitLines(document.FormText());
    std::string text;
    for (const qel::TComponent* c : document.Selection().Items())
        if (c != &document.Form() && !insideSelected(document.Selection(), *c))
            text += objectBlock(lines, c->GetName());
    return text;
}

void CopySelection(const DesignDocument& document) {
    const std::string text = SelectionText(document);
    // An empty selection leaves the clipboard as it was.
    if (!text.empty()) qel::Clipboard()->SetAsText(text);
}

void CutSelection(DesignDocument& document) {
    // Copies before deleting, since deleted components no longer stand in the form's text; only
    // the delete is inside the "Cut" scope.
    CopySelection(document);
    ChangeScope scope(document, "Cut");
    DeleteSelection(document);
}

std::optional<std::string> PasteText(DesignDocument& document, const std::string& text,
                                     qel::TWinControl* parent) {
    // The blocks become children of an object named as the form, which puts one header line before
    // the text; parse errors therefore subtract 1 from their line.
    const std::string wrapped =
        "object " + document.Form().GetName() + ": TForm\n" + text + "\nend\n";
    qel::formfile::Object tree;
    try {
        tree = qel::formfile::parse(wrapped);
    } catch (const qel::EFormFileError& e) {
        return "the text is no form description (line " + std::to_string(e.Line - 1) + ")";
    }
    if (tree.children.empty()) return std::string("the text holds no object");
    // Every class is checked before anything changes, so an unknown one pastes nothing.
    for (const qel::formfile::Object& o : tree.children)
        if (std::string name = unknownClass(o); !name.empty())
            return "unknown class " + name + ": nothing was pasted";
    // Split from wrapped, not text, so that the parsed objects' line numbers index these lines.
    std::vector<std::string> lines = splitLines(wrapped);
    std::set<std::string> taken;
    std::vector<std::string> names;
    for (const qel::formfile::Object& o : tree.children)
        names.push_back(renameObjects(document, o, lines, taken));
    std::string renamed;
    for (const std::string& line : lines) renamed += line + "\n";
    try {
        ChangeScope scope(document, "Paste");
        // The renamed text is read into the form; the names given above then find the created
        // components.
        qel::ReadComponentText(renamed, document.Form(), &document.Bindings());
        std::vector<qel::TComponent*> pasted;
        for (const std::string& name : names) pasted.push_back(document.FindComponent(name));
        for (qel::TComponent* c : pasted)
            if (auto* control = dynamic_cast<qel::TControl*>(c)) {
                // The form is the parent by default, so only another parent is set explicitly.
                if (parent && parent != &document.Form()) control->SetParent(parent);
                // Runs after the reparenting, so the control is compared with the siblings in its
                // new parent.
                moveOffSiblings(*control);
            }
        document.Selection().Set(pasted);
    } catch (const qel::EFormFileError& e) {
        // Subtracts the wrapper's header line, so the line counts within the pasted text.
        return "line " + std::to_string(e.Line - 1) + ": " + e.Message;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

std::optional<std::string> PasteFromClipboard(DesignDocument& document, qel::TWinControl* parent) {
    const std::string text = qel::Clipboard()->GetAsText();
    // An empty clipboard is refused before any parsing.
    if (text.empty()) return std::string("the clipboard holds no text");
    return PasteText(document, text, parent);
}

}  // namespace qeldesigner

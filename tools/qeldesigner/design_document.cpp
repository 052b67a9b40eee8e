/*
 * Keeps the designed form, its selection, its file name and its undo history in step. Each
 * recorded state is the form's text plus the selected names and the file's folder. BeginChange and
 * EndChange bracket an edit, and the outermost EndChange compares the new text with the history's
 * current one, pushing a step only when they differ. Undo, redo, New and Open build a fresh form
 * from text and install it through restore or adopt, which clear the selection first, reselect by
 * name and then fire OnFormReplaced and OnChange. A selection change made outside a change only
 * updates the selection remembered by the current step.
 */
#include "tools/qeldesigner/design_document.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/core/rtl.h"
#include "tools/qeldesigner/design_file_names.h"

namespace qeldesigner {

namespace {

// The size a new document's form gets, since the template text it is read from carries no bounds.
constexpr int32_t kNewFormWidth = 400;
constexpr int32_t kNewFormHeight = 300;

// An empty file name gives an empty folder; otherwise the result is the absolute parent folder,
// recorded with each state and handed back to ReadFormText when that state is restored.
std::string folderOf(const std::string& fileName) {
    if (fileName.empty()) return std::string();
    return std::filesystem::absolute(fileName).parent_path().string();
}

// Splits text at whitespace into a set, so repeated words collapse into one entry.
std::set<std::string> words(const std::string& text) {
    std::set<std::string> set;
    std::istringstream in(text);
    for (std::string w; in >> w;) set.insert(w);
    return set;
}

}  // namespace

// Reserved words are matched without regard to case, because the name is lowered before the
// lookup, so 'Begin' fails like 'begin'. Letters are tested with isalpha on unsigned char, so
// bytes outside ASCII count only as the current locale classifies them.
bool IsValidIdent(const std::string& name) {
    // A component's name becomes a field of the form's class in the application's code.
    static const std::set<std::string> reserved = words(
        "and array as asm begin case class const constructor destructor div do downto "
        "else end except exports file finalization finally for function goto if "
        "implementation in inherited initialization inline interface is label library "
        "mod nil not object of or out packed procedure program property raise record "
        "repeat resourcestring set shl shr string then threadvar to try type unit until "
        "uses var while with xor ");
    // The empty test must come first: name[0] is read just below.
    if (name.empty() || reserved.count(qel::LowerCase(name))) return false;
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The selection reports through selectionChanged, and New then builds the first form, so the
// history holds a state from the start.
DesignDocument::DesignDocument() {
    selection_.OnChange = [this] { selectionChanged(); };
    New();
}

// Unhooks the callback, so that a change the selection reports from here on reaches no document.
DesignDocument::~DesignDocument() { selection_.OnChange = nullptr; }

// The size and caption are set before adopt records the first history state, so they belong to the
// unmodified state rather than counting as an edit.
void DesignDocument::New() {
    FileProblem problem;
    std::optional<LoadedForm> loaded = ReadFormText("object Form1: TForm\nend\n", "", problem);
    loaded->form->SetBounds(0, 0, kNewFormWidth, kNewFormHeight);
    loaded->form->SetCaption("Form1");
    adopt(std::move(*loaded), std::string());
}

// Reading fails before anything is touched, so a failed open keeps the current form, history and
// file name.
std::optional<FileProblem> DesignDocument::Open(const std::string& path) {
    FileProblem problem;
    std::optional<LoadedForm> loaded = ReadFormFile(path, problem);
    if (!loaded) return problem;
    adopt(std::move(*loaded), path);
    return std::nullopt;
}

std::optional<FileProblem> DesignDocument::Save() {
    if (fileName_.empty()) return FileProblem{"the form has no file name yet", 0};
    return SaveAs(fileName_);
}

// The new name is set before the rebase so that captureState inside that change records the new
// folder. On a failed write the name is put back and the rebase step undone. The saved mark is
// taken after the rebase step, so that step counts as saved.
std::optional<FileProblem> DesignDocument::SaveAs(const std::string& path) {
    const std::string previousName = fileName_;
    const std::string from = folderOf(fileName_), to = folderOf(path);
    fileName_ = path;
    // A folder that does not exist takes no file: the write below says so.
    std::error_code ec;
    // Names are rewritten only when the folder changes and the new one exists; is_directory with
    // an error code returns false instead of throwing.
    rebasedNames_ =
        from != to && std::filesystem::is_directory(to, ec) ? rebaseFileNames(from, to) : 0;
    if (std::optional<FileProblem> problem = WriteTextFile(path, FormText())) {
        fileName_ = previousName;
        if (rebasedNames_ > 0) Undo();
        rebasedNames_ = 0;
        return problem;
    }
    savedMark_ = history_.CurrentMark();
    notifyChange();
    return std::nullopt;
}

int DesignDocument::rebaseFileNames(const std::string& from, const std::string& to) {
    // One step of its own, so that undo brings back the names as they were in the old folder.
    ChangeScope change(*this, "Picture names for the new folder");
    return RebaseFileNames(Form(), from, to);
}

// Compares history marks, so undoing back to the saved step makes the document unmodified again.
bool DesignDocument::Modified() const { return history_.CurrentMark() != savedMark_; }

std::string DesignDocument::FormText() const { return WriteFormText(loaded_); }

std::vector<qel::TComponent*> DesignDocument::Components() const {
    std::vector<qel::TComponent*> components;
    for (int i = 0; i < Form().ComponentCount(); ++i) components.push_back(Form().GetComponent(i));
    return components;
}

// A linear search with the form tried first; SameText lets 'button1' find Button1.
qel::TComponent* DesignDocument::FindComponent(const std::string& name) const {
    if (qel::SameText(Form().GetName(), name)) return &Form();
    for (qel::TComponent* c : Components())
        if (qel::SameText(c->GetName(), name)) return c;
    return nullptr;
}

// Example: TMeter gives Meter, and with Meter1 taken the loop returns Meter2. A one-letter class
// name keeps its letter. A base that cannot form an identifier falls back to Component.
std::string DesignDocument::UniqueName(const std::string& className) const {
    std::string base = className;
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
    if (!IsValidIdent(base + "1")) base = "Component";
    for (int n = 1;; ++n)
        if (!FindComponent(base + std::to_string(n))) return base + std::to_string(n);
}

std::optional<std::string> DesignDocument::Rename(qel::TComponent& component,
                                                  const std::string& name) {
    // Both checks run before the change opens, so a refused rename records no step. A component
    // that finds itself under the name, in any case, passes the taken check.
    if (!IsValidIdent(name)) return "'" + name + "' is not a valid component name";
    const qel::TComponent* holder = FindComponent(name);
    if (holder && holder != &component) return "a component named " + name + " already exists";
    ChangeScope change(*this, "Rename");
    component.SetName(name);
    return std::nullopt;
}

std::vector<qel::TComponent*> DesignDocument::Inspected() const {
    if (selection_.Empty()) return {&Form()};
    return selection_.Items();
}

void DesignDocument::BeginChange(const std::string& label) {
    // Only the outermost begin sets the label; inner ones just count, so a command run inside
    // another keeps the outer label.
    if (changeDepth_++ == 0) changeLabel_ = label;
}

void DesignDocument::EndChange() {
    // An unmatched end is ignored and inner ends only count down.
    if (changeDepth_ == 0 || --changeDepth_ > 0) return;
    // Some components settle their size while painting (a formula takes its font's height):
    // paint first, so that the state recorded is the one a reader of the text gets.
    Form().Update();
    DesignState after = captureState();
    // When the text is unchanged, the selection is still stored into the current step, but no step
    // is recorded and nothing is notified.
    if (after.formText == history_.Current().formText) {
        history_.RememberSelection(std::move(after.selection));
        return;
    }
    history_.Push(changeLabel_, std::move(after));
    notifyChange();
}

// Drops all nesting at once and rebuilds the form from the history's current state, which is the
// state before the outermost change began. If that text cannot be read, the form stays as edited.
void DesignDocument::CancelChange() {
    if (changeDepth_ == 0) return;
    changeDepth_ = 0;
    restore(history_.Current());
}

bool DesignDocument::Undo() {
    if (InChange()) return false;
    const DesignState* state = history_.Undo();
    if (!state) return false;
    if (restore(*state)) return true;
    history_.Redo();  // the form stays as it is, and so does the history
    return false;
}

bool DesignDocument::Redo() {
    if (InChange()) return false;
    const DesignState* state = history_.Redo();
    if (!state) return false;
    if (restore(*state)) return true;
    history_.Undo();
    return false;
}

DesignState DesignDocument::captureState() const {
    return {FormText(), selectionNames(), folderOf(fileName_)};
}

std::vector<std::string> DesignDocument::selectionNames() const {
    std::vector<std::string> names;
    for (const qel::TComponent* c : selection_.Items()) names.push_back(c->GetName());
    return names;
}

// The selection is emptied before loaded_ is replaced, so it holds no pointers into the old form.
// Names are then looked up in the new form, and names that are gone are dropped, as is the form
// itself.
bool DesignDocument::restore(const DesignState& state) {
    FileProblem problem;
    std::optional<LoadedForm> loaded = ReadFormText(state.formText, state.folder, problem);
    // The texts were written by this form and read back, unless a component writes what it
    // cannot read: then the form stays as it is.
    if (!loaded) return false;
    // Clearing the selection updates the history's state, which state may be.
    const std::vector<std::string> names = state.selection;
    selection_.Clear();
    loaded_ = std::move(*loaded);
    std::vector<qel::TComponent*> selected;
    for (const std::string& name : names)
        if (qel::TComponent* c = FindComponent(name); c && c != &Form()) selected.push_back(c);
    selection_.Set(selected);
    if (OnFormReplaced) OnFormReplaced();
    notifyChange();
    return true;
}

// The history is reset to this single state, which also becomes the saved mark.
void DesignDocument::adopt(LoadedForm loaded, const std::string& fileName) {
    // A change still open belongs to the form that goes.
    changeDepth_ = 0;
    selection_.Clear();
    loaded_ = std::move(loaded);
    fileName_ = fileName;
    history_.Reset(captureState());
    savedMark_ = history_.CurrentMark();
    if (OnFormReplaced) OnFormReplaced();
    notifyChange();
}

void DesignDocument::selectionChanged() {
    // During a change the selection is left for EndChange to record with the step.
    if (!InChange()) history_.RememberSelection(selectionNames());
    notifyChange();
}

void DesignDocument::notifyChange() {
    if (OnChange) OnChange();
}

// Counts the exceptions already in flight, so the destructor can tell whether it runs because one
// was thrown inside the scope.
ChangeScope::ChangeScope(DesignDocument& document, const std::string& label)
    : document_(document), uncaught_(std::uncaught_exceptions()) {
    document_.BeginChange(label);
}

ChangeScope::~ChangeScope() {
    if (std::uncaught_exceptions() > uncaught_)
        document_.CancelChange();
    else
        document_.EndChange();
}

}  // namespace qeldesigner

/*
 * Fills a table editor from published text properties when the form is loaded: cells, names,
 * decimal places, attributes, selection, and optionally an open comment editor. FillCells runs
 * first, so the table already has the size of Cells when names and formats are set; the per-column
 * and per-row setters take 1-based indices.
 */
#include "tools/qelgallery/table_contents.h"

#include <algorithm>
#include <sstream>

#include "platform/controls/messages.h"
#include "platform/core/typinfo.h"

namespace qelgallery {

namespace {

using qel::Ntabed::TNTabEd;

const bool published =
    qel::PublishClass<TTableContents, qel::TComponent>("TTableContents", [](auto& p) {
        using T = TTableContents;
        p.Component("Editor", &T::GetEditor, &T::SetEditor);
        p.Strings("Cells", &T::Cells, &T::Cells);
        p.Strings("ColNames", &T::ColNames, &T::ColNames);
        p.Strings("RowNames", &T::RowNames, &T::RowNames);
        p.Prop("DecPlaces", &T::DecPlaces, &T::DecPlaces).Default("");
        p.Prop("ColAttribs", &T::ColAttribs, &T::ColAttribs).Default("");
        p.Prop("RowAttribs", &T::RowAttribs, &T::RowAttribs).Default("");
        p.Prop("Selection", &T::Selection, &T::Selection).Default("");
        p.Prop("OpenComment", &T::OpenComment, &T::OpenComment).Default(false);
    });

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Each blank-separated word goes through StrToInt; '3 -1 2' gives 3, -1, 2.
std::vector<int32_t> integers(const std::string& line) {
    std::vector<int32_t> out;
    for (const std::string& w : words(line)) out.push_back(qel::StrToInt(w));
    return out;
}

// A cell token: its value and its state byte.
bool parseCell(std::string token, double& value, uint8_t& state) {
    value = 0;
    state = 0;
    // NAN and '-' are accepted with value 0 and only their state set.
    if (token == "NAN") return state = qel::Ntabed::csNotANumber, true;
    if (token == "-") return state = 2, true;
    // Trailing A and B letters are stripped and ORed into state, so '2.25A' gives 2.25 with
    // csMarkA, '7B' gives 7 with csMarkB, and 'AB' sets both.
    while (!token.empty() && (token.back() == 'A' || token.back() == 'B')) {
        state |= token.back() == 'A' ? qel::Ntabed::csMarkA : qel::Ntabed::csMarkB;
        token.pop_back();
    }
    return qel::TryStrToFloat(token, value);
}

}  // namespace

void TTableContents::FillCells() {
    size_t cols = 0;
    // The widest line sets the column count; lines of 3 and 2 tokens give 3 columns, with cell
    // (3,2) left unset.
    for (const std::string& line : Cells) cols = std::max(cols, words(line).size());
    FEditor->Redimension(static_cast<int32_t>(cols), static_cast<int32_t>(Cells.size()));
    for (size_t r = 0; r < Cells.size(); ++r) {
        const std::vector<std::string> tokens = words(Cells[r]);
        for (size_t c = 0; c < tokens.size(); ++c) {
            double value = 0;
            uint8_t state = 0;
            if (!parseCell(tokens[c], value, state))
                throw qel::Exception(GetName() + ": '" + tokens[c] + "' is not a cell");
            const auto col = static_cast<int32_t>(c + 1), row = static_cast<int32_t>(r + 1);
            FEditor->SetElem(col, row, value);
            FEditor->SetCellState(col, row, state);
        }
    }
}

void TTableContents::Loaded() {
    TComponent::Loaded();
    if (!FEditor) return;
    if (!Cells.empty()) FillCells();
    for (size_t i = 0; i < ColNames.size(); ++i)
        FEditor->SetColName(static_cast<int32_t>(i + 1), ColNames[i]);
    for (size_t i = 0; i < RowNames.size(); ++i)
        FEditor->SetRowName(static_cast<int32_t>(i + 1), RowNames[i]);
    const std::vector<int32_t> places = integers(DecPlaces);
    for (size_t i = 0; i < places.size(); ++i)
        FEditor->SetDecPlaces(static_cast<int32_t>(i + 1), static_cast<int8_t>(places[i]));
    const std::vector<int32_t> colAttribs = integers(ColAttribs), rowAttribs = integers(RowAttribs);
    for (size_t i = 0; i < colAttribs.size(); ++i)
        FEditor->SetColAttrib(static_cast<int32_t>(i + 1), static_cast<uint8_t>(colAttribs[i]));
    for (size_t i = 0; i < rowAttribs.size(); ++i)
        FEditor->SetRowAttrib(static_cast<int32_t>(i + 1), static_cast<uint8_t>(rowAttribs[i]));
    const std::vector<int32_t> sel = integers(Selection);
    // Selection is used only when it has exactly four numbers; otherwise it is ignored.
    if (sel.size() == 4) {
        // A visible row-attribute display adds 1 to the column values and a visible
        // column-attribute display adds 1 to the row values, so with both visible '2 1 3 2'
        // becomes 3, 2, 4, 3.
        const int32_t k = FEditor->GetRowAttVis() ? 1 : 0, m = FEditor->GetColAttVis() ? 1 : 0;
        FEditor->SetSelection(qel::TGridRect{sel[0] + k, sel[1] + m, sel[2] + k, sel[3] + m});
        FEditor->ChangedSetup();
    }
    // A right-button-down message at client point 4,4, inside the top-left cell, opens the comment
    // editor the way a user's right click does.
    if (OpenComment) FEditor->Perform(qel::WM_RBUTTONDOWN, 0, qel::MakeMousePos(4, 4));
}

void TTableContents::Notification(qel::TComponent* AComponent, qel::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Forgetting the editor when it is removed keeps a later Loaded from using a freed pointer.
    if (Operation == qel::opRemove && AComponent == FEditor) FEditor = nullptr;
}

}  // namespace qelgallery

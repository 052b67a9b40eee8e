// The table editor's editing: values in place, names and attributes in the name editor, the
// comment in the comment editor, and the keyboard.

#include "gui/ntabed.h"

namespace qel::Ntabed {

namespace {

bool isCloseKey(char key) { return key == '\r' || key == '\x1b'; }

// An attribute typed as a number: rounded, its low 8 bits kept.
bool attribFromText(const std::string& text, uint8_t& attrib) {
    double v = 0;
    int code = 0;
    Val(text, v, code);
    if (code != 0) return false;
    attrib = static_cast<uint8_t>(Round(v) & 0xFF);
    return true;
}

}  // namespace

// The editor opens with the value whatever the cell's state, and remembers it, so that a text
// that does not convert can put it back.
std::string TNTabEd::GetEditText(int32_t ACol, int32_t ARow) {
    const int32_t c = ACol - FAttColShown, r = ARow - FAttRowShown;
    FEditCell = {ACol, ARow};
    FEditOrigin = FTable->GetElem(c, r);
    std::string text = NumberText(FEditOrigin, GetDecPlaces(c), FNumWidth);
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, text);
    return text;
}

// Called after every change of the editor's text: a text that converts is stored at once; one
// that does not leaves the value the cell had when the editor opened (not a prefix typed on
// the way, such as the 12 of "12x").
void TNTabEd::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
    std::string text = Value;
    for (char& ch : text)
        if (ch == ',') ch = '.';
    double v = 0;
    int code = 0;
    Val(text, v, code);
    const int32_t c = ACol - FAttColShown, r = ARow - FAttRowShown;
    if (code == 0)
        FTable->SetElem(c, r, v);
    else if (FEditCell == TGridCoord{ACol, ARow})
        FTable->SetElem(c, r, FEditOrigin);
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

// The headers of the previous current cell plain again, those of the new one highlighted.
void TNTabEd::followCursor() {
    if (FLastHighlighted.X > -1 || FLastHighlighted.Y > -1)
        HighLightSelCell(FLastHighlighted.X, FLastHighlighted.Y);
    FLastHighlighted = {GetSelection().Left, GetSelection().Top};
    HighLightSelCell(FLastHighlighted.X, FLastHighlighted.Y);
}

void TNTabEd::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomGrid::KeyDown(Key, Shift);
    redrawTopLeft();
    followCursor();
}

void TNTabEd::KeyPress(char& Key) {
    TCustomGrid::KeyPress(Key);
    if (AutoAdvance && (Key == 0 || Key == '\r')) {
        uint16_t down = VK_DOWN;
        KeyDown(down, {});
    }
}

void TNTabEd::PopupMenuClickChangeID(TObject*) {
    const int32_t c = FPopupCell.X, r = FPopupCell.Y, k = FAttColShown, m = FAttRowShown;
    if (!FNameEd || c < 0 || r < 0 || (c <= k && r <= m)) return;
    frameCell(c, r);
    const TRect cell = CellRect(c, r);
    std::string text;
    if (c > k)
        text = r == 0 ? GetColName(c - k) : std::to_string(GetColAttrib(c - k));
    else
        text = c == 0 ? GetRowName(r - m) : std::to_string(GetRowAttrib(r - m));
    FNameEd->SetBounds(cell.Left + 30, cell.Bottom + 5, FNameEd->GetWidth(), FNameEd->GetHeight());
    FNameEd->SetText(text);
    FNameEd->SetVisible(true);
    if (FNameEd->CanFocus()) FNameEd->SetFocus();
    FNameEdOpen = true;
}

void TNTabEd::applyNameEdit(const std::string& text) {
    const int32_t c = FPopupCell.X, r = FPopupCell.Y, k = FAttColShown, m = FAttRowShown;
    uint8_t attrib = 0;
    if (c > k && r == 0) {
        SetColName(c - k, text.substr(0, 255));
    } else if (c > k) {
        if (!attribFromText(text, attrib)) return;
        SetColAttrib(c - k, attrib);
        Changed();
    } else if (c == 0) {
        SetRowName(r - m, text.substr(0, 255));
    } else {
        if (!attribFromText(text, attrib)) return;
        SetRowAttrib(r - m, attrib);
        Changed();
    }
}

void TNTabEd::NameEdKeyPress(TObject*, char& Key) {
    if (!isCloseKey(Key)) return;
    const bool apply = Key == '\r';
    Key = 0;
    FNameEd->SetVisible(false);
    FNameEdOpen = false;
    if (CanFocus()) SetFocus();
    unframeCell();
    if (apply) applyNameEdit(FNameEd->GetText());
}

void TNTabEd::openCommentEditor() {
    if (!FCommentMemo) return;
    FCommentOpen = true;
    redrawTopLeft();
    const int32_t nameWidth = TCustomGrid::GetColWidths(0);
    FCommentMemo->SetBounds(nameWidth, 0, GetWidth() - nameWidth - 20, 80);
    FCommentMemo->SetText(FTable->GetComment());
    FCommentMemo->SetColor(clTeal);
    FCommentMemo->GetFont()->SetColor(clWhite);
    FCommentMemo->SetVisible(true);
    if (FCommentMemo->CanFocus()) FCommentMemo->SetFocus();
}

void TNTabEd::closeCommentEditor(bool apply) {
    FCommentMemo->SetVisible(false);
    FCommentOpen = false;
    if (CanFocus()) SetFocus();
    if (apply) {
        FTable->SetFComment(FCommentMemo->GetText());
        Changed();
    }
    redrawTopLeft();
}

void TNTabEd::CommentMemoKeyPress(TObject*, char& Key) {
    if (!isCloseKey(Key)) return;
    const bool apply = Key == '\r';
    Key = 0;
    closeCommentEditor(apply);
}

}  // namespace qel::Ntabed

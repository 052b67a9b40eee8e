/*
 * Implements string lists whose items pair a string with a TObject pointer. The list does not own
 * the objects: Delete and Clear drop the pointers without deleting anything. Every change goes
 * through Changed, which fires OnChange at once or, between BeginUpdate and EndUpdate, only
 * records that a change happened. TStringList can keep its items in case-insensitive order by
 * inserting each new one after its equals.
 */
#include "platform/core/stringlist.h"

#include <algorithm>

namespace qel {

// allowEnd admits Index == GetCount(), the position that inserts at the end.
void TStrings::CheckIndex(int Index, bool allowEnd) const {
    if (Index < 0 || Index > GetCount() - (allowEnd ? 0 : 1))
        throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

const std::string& TStrings::Get(int Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].Text;
}

void TStrings::Put(int Index, const std::string& S) {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].Text = S;
    Changed();
}

TObject* TStrings::GetObject(int Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].Object;
}

void TStrings::PutObject(int Index, TObject* AObject) {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].Object = AObject;
    Changed();
}

void TStrings::InsertItem(int Index, const std::string& S, TObject* AObject) {
    CheckIndex(Index, true);
    FItems.insert(FItems.begin() + Index, Item{S, AObject});
    Changed();
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
    const int index = GetCount();
    InsertItem(index, S, AObject);
    return index;
}

void TStrings::Insert(int Index, const std::string& S) { InsertItem(Index, S, nullptr); }

void TStrings::Delete(int Index) {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TStrings::Clear() {
    // Clearing an empty list fires no OnChange.
    if (FItems.empty()) return;
    FItems.clear();
    Changed();
}

void TStrings::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    // This fires even when both indexes are the same.
    Changed();
}

int TStrings::IndexOf(const std::string& S) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (SameText(FItems[i].Text, S)) return static_cast<int>(i);
    return -1;
}

std::string TStrings::GetText() const {
    std::string text;
    // Every entry, including the last, gets CR LF, so {"a"} gives "a\r\n" and an empty list gives
    // "".
    for (const Item& item : FItems) text += item.Text + "\r\n";
    return text;
}

void TStrings::SetText(const std::string& value) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as a single break, so "a\r\n\r\nb" gives "a", "", "b".
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            pending = false;
        } else {
            line += c;
            pending = true;
        }
    }
    // pending marks characters after the last break, so a trailing break adds no empty line: "a\n"
    // gives {"a"}, while "\n" gives {""}.
    if (pending) lines.push_back(line);
    SetStrings(lines);
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> out;
    for (const Item& item : FItems) out.push_back(item.Text);
    return out;
}

void TStrings::SetStrings(const std::vector<std::string>& lines) {
    BeginUpdate();
    FItems.clear();
    // AddObject is virtual, so a sorted TStringList places each line in order here.
    for (const std::string& line : lines) AddObject(line, nullptr);
    // Forces one OnChange even when nothing was added, since replacing the content counts as a
    // change.
    FChangedWhileUpdating = true;
    EndUpdate();
}

void TStrings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedWhileUpdating) {
        FChangedWhileUpdating = false;
        if (OnChange) OnChange(this);
    }
}

void TStrings::Changed() {
    if (FUpdateCount > 0) {
        FChangedWhileUpdating = true;
        return;
    }
    if (OnChange) OnChange(this);
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TStrings*>(Source)) {
        if (other == this) return;
        BeginUpdate();
        FItems.clear();
        // The object pointers are shared with Source rather than copied. A sorted target reorders
        // the entries.
        for (const Item& item : other->FItems) AddObject(item.Text, item.Object);
        FChangedWhileUpdating = true;
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

void TStringList::SetSorted(bool value) {
    // Only switching sorting on sorts; switching it off keeps the current order.
    if (value && !FSorted) Sort();
    FSorted = value;
}

int TStringList::AddObject(const std::string& S, TObject* AObject) {
    if (!FSorted) return TStrings::AddObject(S, AObject);
    // upper_bound places S after the entries equal to it: adding "b" to "a", "B", "b" gives index
    // 3. Each comparison lowercases both strings again.
    const auto pos = std::upper_bound(
        FItems.begin(), FItems.end(), S,
        [](const std::string& s, const Item& item) { return LowerCase(s) < LowerCase(item.Text); });
    const int index = static_cast<int>(pos - FItems.begin());
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Sort() {
    std::stable_sort(FItems.begin(), FItems.end(), [](const Item& a, const Item& b) {
        return LowerCase(a.Text) < LowerCase(b.Text);
    });
    // Fires OnChange even when the order did not change.
    Changed();
}

}  // namespace qel

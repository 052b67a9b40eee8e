#pragma once
// Lists of strings with an object per entry: the items of a combo box, the lines of a memo.

#include <string>
#include <vector>

#include "platform/core/classes.h"

namespace qel {

class EStringListError : public Exception {
    using Exception::Exception;
};

class TStrings : public TPersistent {
  public:
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // Index from 0; an index outside the list raises EStringListError.
    const std::string& Get(int Index) const;
    void Put(int Index, const std::string& S);
    const std::string& operator[](int Index) const { return Get(Index); }
    TObject* GetObject(int Index) const;
    void PutObject(int Index, TObject* AObject);

    int Add(const std::string& S) { return AddObject(S, nullptr); }
    virtual int AddObject(const std::string& S, TObject* AObject);
    void Insert(int Index, const std::string& S);  // Index may be GetCount()
    void Delete(int Index);
    void Clear();
    void Exchange(int Index1, int Index2);
    // The first entry equal to S without regard to case, or -1.
    int IndexOf(const std::string& S) const;

    // The entries as lines ended by CR LF; setting splits at CR LF, LF or CR.
    std::string GetText() const;
    void SetText(const std::string& value);
    std::vector<std::string> ToVector() const;
    void SetStrings(const std::vector<std::string>& lines);

    // Changes between BeginUpdate and EndUpdate fire OnChange once, at the outermost EndUpdate.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;

  protected:
    void Changed();
    void CheckIndex(int Index, bool allowEnd = false) const;
    void InsertItem(int Index, const std::string& S, TObject* AObject);

    struct Item {
        std::string Text;
        TObject* Object = nullptr;
    };
    std::vector<Item> FItems;

  private:
    int FUpdateCount = 0;
    bool FChangedWhileUpdating = false;
};

class TStringList : public TStrings {
  public:
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);  // sorting keeps entries that compare equal in their order
    int AddObject(const std::string& S, TObject* AObject) override;
    void Sort();

  private:
    bool FSorted = false;
};

}  // namespace qel

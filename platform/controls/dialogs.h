#pragma once
// The common dialogs: picking a file and picking a colour. On the headless backend the dialog
// responder acts for the user (none installed: the dialog is cancelled); other backends show
// the platform's own dialog forms.

#include <string>
#include <utility>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/core/stringlist.h"

namespace qel {

class TCommonDialog : public TComponent {
  public:
    using TComponent::TComponent;
    // Shows the dialog; true when the user confirmed it, the result then being in the dialog's
    // properties.
    virtual bool Execute();
    std::string Title;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

  protected:
    // The platform's own dialog form, for backends that do not answer dialogs themselves.
    virtual bool ExecuteForm() = 0;
    // Called after the user confirmed, before Execute returns.
    virtual void Confirmed() {}
};

enum TOpenOption : uint8_t {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofAllowMultiSelect,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TCommonDialog {
  public:
    using TCommonDialog::TCommonDialog;
    std::string FileName;
    // Pairs of description and mask, all separated by '|': "Bitmaps|*.bmp|All Files|*.*".
    std::string Filter;
    int32_t FilterIndex = 1;  // from 1
    std::string InitialDir;
    std::string DefaultExt;
    TOpenOptions Options = {ofHideReadOnly, ofEnableSizing};
    // The chosen files; after a confirmed dialog at least FileName.
    TStrings* GetFiles() { return &FFiles; }
    // The filter's entries as (description, mask) pairs; a description without a mask gets
    // an empty mask.
    std::vector<std::pair<std::string, std::string>> FilterEntries() const;
    bool Execute() override;

  protected:
    bool ExecuteForm() override;
    void Confirmed() override;

  private:
    TStrings FFiles;
};

class TSaveDialog : public TOpenDialog {
  public:
    using TOpenDialog::TOpenDialog;
};

class TColorDialog : public TCommonDialog {
  public:
    using TCommonDialog::TCommonDialog;
    TColor Color = clBlack;
    TStrings* GetCustomColors() { return &FCustomColors; }

  protected:
    bool ExecuteForm() override;

  private:
    TStrings FCustomColors;
};

// Picks a font: family, size, style and colour. The dialog's Font starts as the caller sets it
// and holds the choice after a confirmed Execute.
class TFontDialog : public TCommonDialog {
  public:
    using TCommonDialog::TCommonDialog;
    TFont* GetFont() { return &FFont; }
    void SetFont(TFont* value) { FFont.Assign(value); }

  protected:
    bool ExecuteForm() override;

  private:
    TFont FFont;
};

}  // namespace qel

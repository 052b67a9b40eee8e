/*
 * Drives dialogs and design-time property editors without a user: the headless responder answers
 * each Execute, and with none set Execute returns false. A file-name editor is registered for a
 * published property of a test class and found again through a subclass. The second namespace uses
 * the modal responder to type into the platform's own colour and open forms and click them,
 * finding each control by its type among the form's children.
 */
#include <gtest/gtest.h>

#include "platform/controls/designintf.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

TEST(Dialogs, ResponderAnswersForTheUserAndNoneCancels) {
    Headless::Reset();
    TOpenDialog open(nullptr);
    open.Filter = "Windows Bitmap Files|*.bmp|All Files|*.*";
    open.FileName = "old.bmp";
    // The filter string alternates description and pattern, and it is split on '|' into pairs.
    EXPECT_EQ(open.FilterEntries(), (std::vector<std::pair<std::string, std::string>>{
                                        {"Windows Bitmap Files", "*.bmp"}, {"All Files", "*.*"}}));
    // After Reset no responder is set, so Execute reports a cancel and FileName is kept.
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "old.bmp");

    std::string seen;
    Headless::SetDialogResponder([&](TCommonDialog& d) {
        auto& o = dynamic_cast<TOpenDialog&>(d);
        // FilterIndex starts at 1, the first pair.
        seen = o.FileName + " " + std::to_string(o.FilterIndex);
        o.FileName = "/tmp/new.bmp";
        return true;
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(seen, "old.bmp 1");
    EXPECT_EQ(open.FileName, "/tmp/new.bmp");
    // A single chosen name also fills the Files list.
    EXPECT_EQ(open.GetFiles()->ToVector(), std::vector<std::string>{"/tmp/new.bmp"});

    TColorDialog color(nullptr);
    color.Color = clRed;
    Headless::SetDialogResponder([](TCommonDialog& d) {
        auto& c = dynamic_cast<TColorDialog&>(d);
        // The responder sees the colour set before Execute, red, and answers lime for it.
        c.Color = c.Color == clRed ? clLime : clBlack;
        return true;
    });
    EXPECT_TRUE(color.Execute());
    EXPECT_EQ(color.Color, clLime);
    Headless::Reset();
}

// A file-name editor like a meter's picture properties use.
class FileNameEditor : public TStringProperty {
  public:
    using TStringProperty::TStringProperty;
    // Adds paDialog to the plain string attributes so the designer offers Edit.
    TPropertyAttributes GetAttributes() override {
        return TStringProperty::GetAttributes() + TPropertyAttributes{paDialog};
    }
    // The open dialog starts on the current value. The value is written only when Execute returns
    // true, so a cancel keeps it.
    void Edit() override {
        TOpenDialog dialog(Application);
        dialog.Filter = "Bitmaps|*.bmp";
        dialog.FileName = GetValue();
        if (dialog.Execute()) SetValue(dialog.FileName);
    }
};

class Picture : public TEdit {
  public:
    using TEdit::TEdit;
    std::string Image;
};
class SubPicture : public Picture {
  public:
    using Picture::Picture;
};

// The bool constant runs the publishing at static initialisation. Image is published as
// BackGroundImg through direct field access, with an empty default.
const bool picturePublished = PublishClass<Picture, TEdit>("TPictureProbe", [](auto& p) {
    p.Prop("BackGroundImg", &Picture::Image, &Picture::Image).Default("");
});
const bool subPublished = PublishClass<SubPicture, Picture>("TSubPictureProbe");

TEST(Designer, EditorLookupByKindClassAndNameWithoutCase) {
    // The name is registered as BackgroundImg for Picture. The lookup on a SubPicture in lower
    // case still finds it, so matching ignores case and covers subclasses.
    RegisterPropertyEditor(tkString, ClassOf<Picture>(), "BackgroundImg",
                           EditorClass<FileNameEditor>());
    SubPicture pic(nullptr);
    auto editor = GetPropertyEditor(pic, "backgroundimg");
    ASSERT_NE(dynamic_cast<FileNameEditor*>(editor.get()), nullptr);
    EXPECT_TRUE(editor->GetAttributes().Contains(paDialog));
    // The editor reports the name as published, not as it was registered or asked for.
    EXPECT_EQ(editor->GetName(), "BackGroundImg");

    auto hint = GetPropertyEditor(pic, "Hint");
    EXPECT_EQ(dynamic_cast<FileNameEditor*>(hint.get()), nullptr);
    EXPECT_NE(dynamic_cast<TStringProperty*>(hint.get()), nullptr);
    EXPECT_FALSE(hint->GetAttributes().Contains(paDialog));
    TEdit plain(nullptr);
    EXPECT_EQ(dynamic_cast<FileNameEditor*>(GetPropertyEditor(plain, "Text").get()), nullptr);
    EXPECT_EQ(GetPropertyEditor(pic, "NoSuchProperty"), nullptr);

    Headless::SetDialogResponder([](TCommonDialog& d) {
        auto& o = dynamic_cast<TOpenDialog&>(d);
        // Image starts at the published empty default, so the first pick is picked.bmp.
        o.FileName = o.FileName.empty() ? "picked.bmp" : "again.bmp";
        return true;
    });
    int modified = 0;
    editor->OnModified = [&](TObject*) { ++modified; };
    editor->Edit();
    EXPECT_EQ(pic.Image, "picked.bmp");
    EXPECT_EQ(modified, 1);
    // With no responder the dialog cancels.
    Headless::SetDialogResponder(nullptr);
    editor->Edit();
    EXPECT_EQ(pic.Image, "picked.bmp") << "cancelled";
    Headless::Reset();
}

TEST(Designer, DefaultEditorsShowValuesAsDescriptionsDo) {
    TLabel label(nullptr);
    auto align = GetPropertyEditor(label, "Alignment");
    EXPECT_TRUE(align->GetAttributes().Contains(paValueList));
    // An enum property with no registered editor lists its value names. A colour property reads
    // and writes names, and a string that is no colour throws.
    EXPECT_EQ(align->GetValues(),
              (std::vector<std::string>{"taLeftJustify", "taRightJustify", "taCenter"}));
    align->SetValue("taCenter");
    EXPECT_EQ(label.GetAlignment(), taCenter);
    auto color = GetPropertyEditor(label, "Color");
    color->SetValue("clRed");
    EXPECT_EQ(color->GetValue(), "clRed");
    EXPECT_THROW(color->SetValue("not a colour"), Exception);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// The platform's own dialog and popup windows, which backends without answers of their own
// show; driven here through the modal responder.
template <class T>
T* findControl(TWinControl& parent, int skip = 0) {
    for (TControl* c : parent.Controls())
        if (auto* t = dynamic_cast<T*>(c))
            if (skip-- == 0) return t;
    return nullptr;
}

struct OwnColorDialog : TColorDialog {
    using TColorDialog::ExecuteForm;
    using TColorDialog::TColorDialog;
};

struct OwnOpenDialog : TOpenDialog {
    using TOpenDialog::ExecuteForm;
    using TOpenDialog::TOpenDialog;
};

TEST(OwnDialogs, ColourDialogPicksASwatchOrATypedColour) {
    Headless::Reset();
    OwnColorDialog dialog(nullptr);
    dialog.Color = clRed;
    std::string shown;
    Headless::SetModalResponder([&](TCustomForm& form) {
        auto* value = findControl<TEdit>(form);
        shown = value->GetText();
        auto* grid = findControl<TCustomControl>(form);
        // x = 53 lies 5 pixels into the third 24-pixel swatch.
        Headless::Click(*grid, 2 * 24 + 5, 5);  // third swatch of the first row: clGreen
        // The form's first button confirms the choice.
        Headless::Click(*findControl<TButton>(form), 5, 5);
    });
    EXPECT_TRUE(dialog.ExecuteForm());
    EXPECT_EQ(shown, "clRed");
    EXPECT_EQ(dialog.Color, clGreen);

    Headless::SetModalResponder([](TCustomForm& form) {
        auto* value = findControl<TEdit>(form);
        value->SetText("$00123456");
        // Enter in the edit accepts a colour typed in $ hex form.
        Headless::PressKey(*value, VK_RETURN);
    });
    EXPECT_TRUE(dialog.ExecuteForm());
    EXPECT_EQ(dialog.Color, 0x00123456u);
    Headless::SetModalResponder(nullptr);
    // Without a responder the form ends as cancelled.
    EXPECT_FALSE(dialog.ExecuteForm());
    Headless::Reset();
}

TEST(OwnDialogs, OpenDialogTakesTheTypedNameAndRefusesMissingFilesWhenAsked) {
    Headless::Reset();
    OwnOpenDialog dialog(nullptr);
    dialog.Filter = "Bitmaps|*.bmp|All|*.*";
    dialog.FilterIndex = 2;
    dialog.FileName = "start.bmp";
    dialog.InitialDir = "/data";
    std::string preset, type;
    Headless::SetModalResponder([&](TCustomForm& form) {
        auto* name = findControl<TEdit>(form);
        // The name edit starts with InitialDir joined to FileName, and the type combo shows the
        // description of filter 2.
        preset = name->GetText();
        type = findControl<TComboBox>(form)->GetText();
        name->SetText("/tmp/chosen.bmp");
        Headless::PressKey(*name, VK_RETURN);
    });
    EXPECT_TRUE(dialog.ExecuteForm());
    EXPECT_EQ(preset, "/data/start.bmp");
    EXPECT_EQ(type, "All");
    EXPECT_EQ(dialog.FileName, "/tmp/chosen.bmp");

    // A missing file is now refused and the form is shown again. The second showing escapes, so
    // ExecuteForm fails and FileName keeps the last accepted name.
    dialog.Options.Include(ofFileMustExist);
    int shows = 0;
    Headless::SetModalResponder([&](TCustomForm& form) {
        auto* name = findControl<TEdit>(form);
        if (++shows == 1) {
            name->SetText("/no/such/file.bmp");
            Headless::PressKey(*name, VK_RETURN);  // refused: the dialog comes back
        } else {
            Headless::PressKey(*name, VK_ESCAPE);
        }
    });
    EXPECT_FALSE(dialog.ExecuteForm());
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(dialog.FileName, "/tmp/chosen.bmp");
    Headless::Reset();
}

}  // namespace
}  // namespace qel

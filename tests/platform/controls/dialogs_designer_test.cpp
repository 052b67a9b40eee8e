#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/controls/designintf.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/stdctrls.h"

namespace qel {
namespace {

TEST(Dialogs, ResponderAnswersForTheUserAndNoneCancels) {
    Headless::Reset();
    TOpenDialog open(nullptr);
    open.Filter = "Windows Bitmap Files|*.bmp|All Files|*.*";
    open.FileName = "old.bmp";
    EXPECT_EQ(open.FilterEntries(), (std::vector<std::pair<std::string, std::string>>{
                                        {"Windows Bitmap Files", "*.bmp"}, {"All Files", "*.*"}}));
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "old.bmp");

    std::string seen;
    Headless::SetDialogResponder([&](TCommonDialog& d) {
        auto& o = dynamic_cast<TOpenDialog&>(d);
        seen = o.FileName + " " + std::to_string(o.FilterIndex);
        o.FileName = "/tmp/new.bmp";
        return true;
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(seen, "old.bmp 1");
    EXPECT_EQ(open.FileName, "/tmp/new.bmp");
    EXPECT_EQ(open.GetFiles()->ToVector(), std::vector<std::string>{"/tmp/new.bmp"});

    TColorDialog color(nullptr);
    color.Color = clRed;
    Headless::SetDialogResponder([](TCommonDialog& d) {
        auto& c = dynamic_cast<TColorDialog&>(d);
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
    TPropertyAttributes GetAttributes() override {
        return TStringProperty::GetAttributes() + TPropertyAttributes{paDialog};
    }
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

const bool picturePublished = PublishClass<Picture, TEdit>("TPictureProbe", [](auto& p) {
    p.Prop("BackGroundImg", &Picture::Image, &Picture::Image).Default("");
});
const bool subPublished = PublishClass<SubPicture, Picture>("TSubPictureProbe");

TEST(Designer, EditorLookupByKindClassAndNameWithoutCase) {
    RegisterPropertyEditor(tkString, ClassOf<Picture>(), "BackgroundImg",
                           EditorClass<FileNameEditor>());
    SubPicture pic(nullptr);
    auto editor = GetPropertyEditor(pic, "backgroundimg");
    ASSERT_NE(dynamic_cast<FileNameEditor*>(editor.get()), nullptr);
    EXPECT_TRUE(editor->GetAttributes().Contains(paDialog));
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
        o.FileName = o.FileName.empty() ? "picked.bmp" : "again.bmp";
        return true;
    });
    int modified = 0;
    editor->OnModified = [&](TObject*) { ++modified; };
    editor->Edit();
    EXPECT_EQ(pic.Image, "picked.bmp");
    EXPECT_EQ(modified, 1);
    Headless::SetDialogResponder(nullptr);
    editor->Edit();
    EXPECT_EQ(pic.Image, "picked.bmp") << "cancelled";
    Headless::Reset();
}

TEST(Designer, DefaultEditorsShowValuesAsDescriptionsDo) {
    TLabel label(nullptr);
    auto align = GetPropertyEditor(label, "Alignment");
    EXPECT_TRUE(align->GetAttributes().Contains(paValueList));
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

/*
 * Owns at most one graphic and fires OnChange when that graphic is replaced or cleared. Each
 * graphic this code stores is a TBitmap of its own.
 */
#include "platform/graphics/graphics.h"

namespace qel {

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(TGraphic* value) {
    // Passing the graphic already held does nothing. Any other graphic is copied through
    // TBitmap::Assign, so the caller keeps ownership of its own object.
    if (value == FGraphic.get()) return;
    if (value == nullptr) {
        FGraphic.reset();
    } else {
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(value);
        FGraphic = std::move(copy);
    }
    Changed();
}

TBitmap* TPicture::GetBitmap() {
    auto* b = dynamic_cast<TBitmap*>(FGraphic.get());
    // A missing graphic, or one that is not a bitmap, is replaced here by an empty bitmap without
    // firing OnChange.
    if (b == nullptr) {
        FGraphic = std::make_unique<TBitmap>();
        b = static_cast<TBitmap*>(FGraphic.get());
    }
    return b;
}

int32_t TPicture::GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
int32_t TPicture::GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

void TPicture::LoadFromFile(const std::string& fileName) {
    // BMP and PNG both load into a bitmap; the content decides, not the name.
    auto b = std::make_unique<TBitmap>();
    b->LoadFromFile(fileName);
    FGraphic = std::move(b);
    Changed();
}

void TPicture::SaveToFile(const std::string& fileName) {
    if (!FGraphic) throw EInvalidGraphicOperation("Cannot save an empty picture");
    FGraphic->SaveToFile(fileName);
}

void TPicture::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        SetGraphic(nullptr);
    } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
        SetGraphic(p->GetGraphic());
    } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(g);
    } else {
        TPersistent::Assign(Source);
    }
}

}  // namespace qel

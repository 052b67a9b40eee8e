/*
 * Loads the PNG and BMP pictures of a folder into bitmaps when the form is loaded, serves them to
 * a thumbnail strip through its image-request handler, and routes the form's scrolling keys to the
 * strip. Pictures are kept in sorted path order, so strip id n shows FPictures[n-1]. Notification
 * and the destructor drop the link to the strip so neither side calls into a freed object.
 */
#include "tools/qelgallery/slide_pictures.h"

#include <algorithm>
#include <filesystem>

#include "platform/controls/forms.h"
#include "platform/core/typinfo.h"

namespace qelgallery {

namespace {

// Registers the class and its Folder and Thumbnails properties at static initialisation, so form
// descriptions can name it.
const bool published =
    qel::PublishClass<TSlidePictures, qel::TComponent>("TSlidePictures", [](auto& p) {
        p.Prop("Folder", &TSlidePictures::GetFolder, &TSlidePictures::SetFolder).Default("");
        p.Component("Thumbnails", &TSlidePictures::GetThumbnails, &TSlidePictures::SetThumbnails);
    });

// The extension compare ignores case, so 'a.PNG' and 'b.Bmp' both count.
bool isPicture(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".bmp";
}

}  // namespace

void TSlidePictures::Loaded() {
    TComponent::Loaded();
    if (!FThumbnails) return;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A missing or unreadable folder sets ec and yields no entries, so it ends in the same
    // exception as an empty folder.
    for (const auto& entry : std::filesystem::directory_iterator(FFolder, ec))
        if (entry.is_regular_file() && isPicture(entry.path())) files.push_back(entry.path());
    if (files.empty())
        throw qel::Exception(GetName() + ": no PNG or BMP pictures in '" + FFolder + "'");
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        FPictures.push_back(std::make_unique<qel::TBitmap>());
        FPictures.back()->LoadFromFile(f.string());
    }
    FThumbnails->OnImageRequest = [this](qel::TObject*, int32_t id,
                                         qel::Thumbnails::TImageRequestProcessing& how, int32_t&,
                                         qel::TBitmap*& buffer) { ImageRequest(id, how, buffer); };
    FThumbnails->SetFMin(1);
    FThumbnails->SetFMax(PictureCount());
    forwardKeys();
}

// The strip takes no focus of its own: its form hands it the scrolling keys.
void TSlidePictures::forwardKeys() {
    auto* form = dynamic_cast<qel::TCustomForm*>(FThumbnails->GetParent());
    if (!form) return;
    form->KeyPreview = true;
    form->OnKeyDown = [this](qel::TObject*, uint16_t& key, qel::TShiftState) {
        // Setting key to 0 consumes a key the strip scrolled on, so the form does no further
        // handling of it.
        if (FThumbnails && FThumbnails->ScrollKey(key)) key = 0;
    };
}

void TSlidePictures::ImageRequest(int32_t id, qel::Thumbnails::TImageRequestProcessing& how,
                                  qel::TBitmap*& buffer) {
    // Ids outside 1..PictureCount or a null buffer show an empty slide instead of indexing past
    // FPictures.
    if (id < 1 || id > PictureCount() || !buffer) {
        how = qel::Thumbnails::irpShowEmpty;
        return;
    }
    buffer->Assign(FPictures[id - 1].get());
    how = qel::Thumbnails::irpShowSlide;
}

void TSlidePictures::Notification(qel::TComponent* AComponent, qel::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The strip is being destroyed: its handler must not be touched any more.
    if (Operation == qel::opRemove && AComponent == FThumbnails) FThumbnails = nullptr;
}

TSlidePictures::~TSlidePictures() {
    // The strip may outlive this component; it must not call into it afterwards.
    if (FThumbnails) FThumbnails->OnImageRequest = nullptr;
}

}  // namespace qelgallery

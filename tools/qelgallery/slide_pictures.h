#pragma once
// TSlidePictures: a gallery-side component that feeds a thumbnail strip with the pictures (PNG or
// BMP) of a folder, in name order, when its form is loaded:
//
//   object Slides: TSlidePictures
//     Folder = 'slides'
//     Thumbnails = Thumbnails1
//   end
//
// A thumbnail strip holds no pictures and asks its application for each slide; this component
// answers for the gallery. The strip's range becomes 1..number of pictures. A folder without
// pictures fails the loading of the form. The strip's form passes the scrolling keys (arrows,
// PageUp/PageDown, Home/End) on to the strip.

#include <memory>
#include <string>
#include <vector>

#include "gui/thumbnails.h"
#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"

namespace qelgallery {

class TSlidePictures : public qel::TComponent {
  public:
    explicit TSlidePictures(qel::TComponent* AOwner) : TComponent(AOwner) {}
    ~TSlidePictures() override;

    const std::string& GetFolder() const { return FFolder; }
    void SetFolder(const std::string& value) { FFolder = value; }
    qel::Thumbnails::TThumbnails* GetThumbnails() const { return FThumbnails; }
    void SetThumbnails(qel::Thumbnails::TThumbnails* value) { FThumbnails = value; }
    int32_t PictureCount() const { return static_cast<int32_t>(FPictures.size()); }

    void Loaded() override;
    void Notification(qel::TComponent* AComponent, qel::TOperation Operation) override;

  private:
    void forwardKeys();
    void ImageRequest(int32_t id, qel::Thumbnails::TImageRequestProcessing& how,
                      qel::TBitmap*& buffer);

    std::string FFolder;
    qel::Thumbnails::TThumbnails* FThumbnails = nullptr;
    std::vector<std::unique_ptr<qel::TBitmap>> FPictures;
};

}  // namespace qelgallery

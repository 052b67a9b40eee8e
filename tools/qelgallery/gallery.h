#pragma once
// The component gallery: forms described in text files (*.qfm) that place the components of both
// packages in typical states, loaded through the platform's streaming and rendered to PNG or
// shown as windows.
//
// File names inside a description (meter pictures, molfiles, thumbnail pictures) are relative to
// the description's folder, so a gallery folder can be moved as a whole.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/forms.h"

namespace qelgallery {

constexpr const char* kFormExtension = ".qfm";

// Registers the components of both packages on the palette, as the form designer does when it
// loads them; LoadForm calls it, and it runs once.
void RegisterPackages();

// The descriptions in dir, sorted by name so that runs are repeatable.
std::vector<std::string> FindForms(const std::string& dir);

// Reads a description whose root is a TForm. Raises qel::Exception (EFormFileError with the line
// for a malformed description, EFOpenError for an unreadable file).
std::unique_ptr<qel::TForm> LoadForm(const std::string& path);

// Lets the form settle as a user would see it a moment after it opened: time-driven components
// (the scrolling dot-matrix label) move on by ms of virtual time. Headless backend only.
void Settle(uint32_t ms);

// Writes a picture of the whole form, and beside it the pictures of the row editors that its
// report lists ask for; raises qel::Exception when a file cannot be written.
void RenderForm(qel::TForm& form, const std::string& pngPath);

// The PNG name of a description: its base name with .png.
std::string PictureName(const std::string& formPath);

}  // namespace qelgallery

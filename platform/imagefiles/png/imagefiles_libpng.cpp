// Reading PNG files of every kind and writing true-colour ones through libpng: a module of its
// own (platform/core/modules.h), loaded by the first picture that needs it.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>

#include "platform/core/rtl.h"
#include "platform/imagefiles/imagefiles.h"
#include "platform/imagefiles/imagefiles_png_module.h"

namespace qel::imagefiles {

namespace {

// libpng reports errors by longjmp; the functions that call setjmp keep only trivially
// destructible locals, and everything with a destructor lives in this record.
struct Job {
    // The input for decoding, with readData's position in it; pos never passes size.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    // A fixed array, so writing it in onError just before the longjmp leaves nothing to destroy.
    // An empty message makes the callers throw a generic one.
    char message[160] = "";
    Image* image = nullptr;
    // Row pointers into the image's pixels, filled by prepare for reading or by writeWithLibpng
    // for writing.
    std::vector<png_bytep> rows;
    std::vector<uint8_t>* out = nullptr;
};

// Keeps libpng's message, cut to 159 characters, then jumps back to the setjmp in decode or
// encode, which returns false.
void onError(png_structp png, png_const_charp msg) {
    Job* job = static_cast<Job*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", msg);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readData(png_structp png, png_bytep dst, png_size_t n) {
    Job* job = static_cast<Job*>(png_get_io_ptr(png));
    // Comparing with the remaining count cannot overflow, unlike pos + n. png_error does not
    // return, so short input never reaches the copy.
    if (n > job->size - job->pos) png_error(png, "truncated data");
    std::memcpy(dst, job->data + job->pos, n);
    job->pos += n;
}

void writeData(png_structp png, png_bytep src, png_size_t n) {
    Job* job = static_cast<Job*>(png_get_io_ptr(png));
    job->out->insert(job->out->end(), src, src + n);
}

void flushData(png_structp) {}

// Sets the transformations and the image's layout; false with a message when refused.
bool prepare(png_structp png, png_infop info, Job& job) {
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    // checkSize reports by exception. Turning it into a message here lets decode destroy the read
    // structures before readWithLibpng throws.
    try {
        checkSize(w, h);
    } catch (const Exception& e) {
        std::snprintf(job.message, sizeof job.message, "%s", e.Message.c_str());
        return false;
    }
    // Inflated data is at most about 1032 times the compressed size.
    const uint64_t raw = uint64_t{h} * ((uint64_t{w} * 4 * std::max(depth, 8) / 8) + 1);
    // For 1000 x 1000 at 8 bits, raw is 1000 * 4001 = 4,001,000 bytes, so input under 3876 bytes
    // is refused. The product is computed in 64 bits.
    if (raw / 1032 > job.size) {
        std::snprintf(job.message, sizeof job.message, "truncated data");
        return false;
    }
    Image& img = *job.image;
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        // Indices of 1, 2 or 4 bits are unpacked to one byte each, matching the 8-bit layout. The
        // palette is padded to 256 black entries, so every index reads a colour.
        png_set_packing(png);
        png_colorp pal = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &pal, &n);
        img.bitsPerPixel = 8;
        img.palette.assign(256, 0);
        for (int i = 0; i < n && i < 256; ++i)
            img.palette[i] = uint32_t{pal[i].red} << 16 | uint32_t{pal[i].green} << 8 | pal[i].blue;
    } else {
        // Every non-palette type ends up as 8-bit RGB. Grey is widened, and any alpha channel or
        // tRNS transparency is composited onto white.
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        if (type & PNG_COLOR_MASK_ALPHA || png_get_valid(png, info, PNG_INFO_tRNS)) {
            if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
            png_color_16 white{0, 255, 255, 255, 255};
            png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        }
        png_set_bgr(png);
        img.bitsPerPixel = 24;
    }
    // Lets png_read_image return the finished rows of an interlaced file. png_read_update_info
    // then reports the row size after all transformations, and that size must fit the image's
    // stride.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > img.stride()) {
        std::snprintf(job.message, sizeof job.message, "unsupported layout");
        return false;
    }
    img.data.assign(img.stride() * h, 0);
    job.rows.resize(h);
    // The pointers are taken only after data is assigned, because assigning may move the pixels.
    for (png_uint_32 y = 0; y < h; ++y) job.rows[y] = img.row(static_cast<int>(y));
    return true;
}

bool decode(Job& job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp comes after both structures exist. Any later libpng error, including one raised in
    // readData, lands here with the structures still to be destroyed.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Limits width and height to kMaxSide and any one chunk allocation to 8 << 20 bytes, before
    // the header is read.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, 8 << 20);
    png_set_read_fn(png, &job, readData);
    png_read_info(png, info);
    if (!prepare(png, info, job)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_image(png, job.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// A true-colour picture.
bool encode(Job& job) {
    const Image& img = *job.image;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job, writeData, flushData);
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Set after the header, so libpng reads each row as B, G, R. For 32-bit pixels, png_set_filler
    // drops the fourth byte when writing.
    png_set_bgr(png);
    if (img.bitsPerPixel == 32) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, job.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Image readWithLibpng(const uint8_t* data, size_t size) {
    Image img;
    Job job;
    job.data = data;
    job.size = size;
    job.image = &img;
    if (!decode(job)) throw Exception(job.message[0] ? job.message : "cannot decode");
    return img;
}

std::vector<uint8_t> writeWithLibpng(const Image& img) {
    std::vector<uint8_t> out;
    Job job;
    // encode only reads the image; the casts exist because libpng's row pointers are non-const.
    job.image = const_cast<Image*>(&img);
    job.out = &out;
    job.rows.resize(img.height);
    for (int y = 0; y < img.height; ++y) job.rows[y] = const_cast<uint8_t*>(img.row(y));
    if (!encode(job)) throw Exception(job.message[0] ? job.message : "cannot encode");
    return out;
}

}  // namespace qel::imagefiles

// C linkage and default visibility let the loader find this function by kPngModuleEntryName. The
// static table lives as long as the module.
extern "C" __attribute__((visibility("default"))) const void* qel_png_module_calls() {
    static const qel::imagefiles::PngCalls calls{qel::imagefiles::readWithLibpng,
                                                 qel::imagefiles::writeWithLibpng};
    return &calls;
}

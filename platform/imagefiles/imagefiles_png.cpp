#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>

#include "platform/core/rtl.h"
#include "platform/imagefiles/imagefiles.h"
#include "platform/imagefiles/imagefiles_png_internal.h"

namespace qel::imagefiles {

namespace {

// libpng reports errors by longjmp; the functions that call setjmp keep only trivially
// destructible locals, and everything with a destructor lives in this record.
struct Job {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    char message[160] = "";
    Image* image = nullptr;
    std::vector<png_bytep> rows;
    std::vector<uint8_t>* out = nullptr;
};

void onError(png_structp png, png_const_charp msg) {
    Job* job = static_cast<Job*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", msg);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readData(png_structp png, png_bytep dst, png_size_t n) {
    Job* job = static_cast<Job*>(png_get_io_ptr(png));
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
    try {
        checkSize(w, h);
    } catch (const Exception& e) {
        std::snprintf(job.message, sizeof job.message, "%s", e.Message.c_str());
        return false;
    }
    // Inflated data is at most about 1032 times the compressed size.
    const uint64_t raw = uint64_t{h} * ((uint64_t{w} * 4 * std::max(depth, 8) / 8) + 1);
    if (raw / 1032 > job.size) {
        std::snprintf(job.message, sizeof job.message, "truncated data");
        return false;
    }
    Image& img = *job.image;
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);
        png_colorp pal = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &pal, &n);
        img.bitsPerPixel = 8;
        img.palette.assign(256, 0);
        for (int i = 0; i < n && i < 256; ++i)
            img.palette[i] = uint32_t{pal[i].red} << 16 | uint32_t{pal[i].green} << 8 | pal[i].blue;
    } else {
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
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > img.stride()) {
        std::snprintf(job.message, sizeof job.message, "unsupported layout");
        return false;
    }
    img.data.assign(img.stride() * h, 0);
    job.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) job.rows[y] = img.row(static_cast<int>(y));
    return true;
}

bool decode(Job& job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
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
    png_set_bgr(png);
    if (img.bitsPerPixel == 32) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, job.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Some index of the picture is `limit` or more (1 <= limit <= 128); eight at a time, as the
// high bit of each byte of (index & 0x7F) + 128 - limit, or of the index itself.
bool indexReaches(const Image& img, int limit) {
    constexpr uint64_t ones = 0x0101010101010101, highs = ones * 0x80;
    const uint64_t add = ones * static_cast<uint64_t>(128 - limit);
    const size_t rowBytes = static_cast<size_t>(img.width);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.row(y);
        size_t x = 0;
        for (; x + 8 <= rowBytes; x += 8) {
            uint64_t w;
            std::memcpy(&w, row + x, 8);
            if ((((w & ~highs) + add) | w) & highs) return true;
        }
        for (; x < rowBytes; ++x)
            if (row[x] >= limit) return true;
    }
    return false;
}

// The palette entries an indexed picture needs: its palette, or more when indices point past it.
int paletteEntries(const Image& img) {
    if (img.bitsPerPixel < 8) return 1 << img.bitsPerPixel;
    const int size = static_cast<int>(std::min<size_t>(img.palette.size(), 256));
    if (size >= 1 && size <= 128 && !indexReaches(img, size)) return size;
    int highest = size - 1;
    for (int y = 0; y < img.height && highest < 255; ++y)
        for (int x = 0; x < img.width; ++x) highest = std::max<int>(highest, img.row(y)[x]);
    return highest + 1;
}

}  // namespace

bool isPng(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

Image readPng(const uint8_t* data, size_t size) {
    if (!isPng(data, size)) throw Exception("wrong header");
    Image img;
    Job job;
    job.data = data;
    job.size = size;
    job.image = &img;
    if (!decode(job)) throw Exception(job.message[0] ? job.message : "cannot decode");
    return img;
}

std::vector<uint8_t> writePng(const Image& img) {
    Image indexed;
    const bool reduced = img.bitsPerPixel > 8 && toPalette(img, indexed);
    if (reduced) return writePalettePng(indexed, static_cast<int>(indexed.palette.size()));
    if (img.bitsPerPixel <= 8) return writePalettePng(img, paletteEntries(img));
    std::vector<uint8_t> out;
    Job job;
    job.image = const_cast<Image*>(&img);
    job.out = &out;
    job.rows.resize(img.height);
    for (int y = 0; y < img.height; ++y) job.rows[y] = const_cast<uint8_t*>(img.row(y));
    if (!encode(job)) throw Exception(job.message[0] ? job.message : "cannot encode");
    return out;
}

}  // namespace qel::imagefiles

// Bitmaps in their pixel formats, and BMP and PNG files written and read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/support/output_path.h"
#include "tests/support/pixmap.h"

namespace qel {
namespace {

// Writes bytes unchanged so tests can plant hand-built or damaged files; binary mode keeps
// line-ending bytes from being translated.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file through istreambuf_iterator; if the file cannot be opened the stream fails
// at once and the vector comes back empty.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 5 x 3 picture with distinct colours in its corners.
void paintCorners(TBitmap& b) {
    // Only the corner at (0, 0) lies inside every bitmap this is used on;
    // PictureLoadsByContentNotByName paints a 3 x 2 bitmap and checks just that red pixel.
    TCanvas& c = *b.GetCanvas();
    c.GetBrush()->SetColor(clWhite);
    c.FillRect(Rect(0, 0, 5, 3));
    c.SetPixel(0, 0, clRed);
    c.SetPixel(4, 0, clLime);
    c.SetPixel(0, 2, clBlue);
    c.SetPixel(4, 2, RGB(0x12, 0x34, 0x56));
}

// Maps each colour painted by paintCorners to the character used for it in the pixel maps below.
const test::Legend kCorners = {
    {clWhite, '.'}, {clRed, 'r'}, {clLime, 'g'}, {clBlue, 'b'}, {RGB(0x12, 0x34, 0x56), 'x'}};

TEST(BitmapFiles, TrueColourRoundTripsKeepPixelsAndOrientation) {
    for (const char* name : {"corners24.bmp", "corners24.png", "corners32.bmp"}) {
        TBitmap b(5, 3);
        // Only "corners32.bmp" contains "32", so the two other names are saved as pf24bit.
        b.SetPixelFormat(std::string(name).find("32") != std::string::npos ? pf32bit : pf24bit);
        paintCorners(b);
        // Writing and reading the same file checks row order too: a reader that flipped rows would
        // put b and x on the top line of the map.
        b.SaveToFile(test::OutputPath(name));
        TBitmap back;
        back.LoadFromFile(test::OutputPath(name));
        EXPECT_EQ(back.GetWidth(), 5) << name;
        EXPECT_EQ(back.GetHeight(), 3) << name;
        EXPECT_TRUE(test::MatchesPixelMap(back, R"(
            r...g
            .....
            b...x
        )",
                                          kCorners))
            << name;
    }
}

TEST(BitmapFiles, EightBitScanLineGivesPaletteIndicesAndSurvivesFiles) {
    TBitmap b;
    // The format is set before size and palette, so ScanLine(y) gives one byte per pixel, each
    // byte an index into the palette.
    b.SetPixelFormat(pf8bit);
    b.SetSize(6, 2);
    // All 256 entries are filled so every index has a colour; only 7, 200 and 255 differ from
    // black.
    std::vector<TColor> pal(256, clBlack);
    pal[7] = clRed;
    pal[200] = clBlue;
    pal[255] = clWhite;
    b.SetPalette(pal);
    const uint8_t row0[6] = {0, 7, 200, 255, 7, 0};
    const uint8_t row1[6] = {255, 255, 0, 0, 200, 7};
    // The indices are written straight into pixel memory, past the canvas, so the loop below sees
    // exactly these bytes after each file round trip.
    std::copy_n(row0, 6, b.ScanLine(0));
    std::copy_n(row1, 6, b.ScanLine(1));
    // The canvas sees the indices through the palette.
    EXPECT_EQ(b.GetCanvas()->GetPixels(1, 0), clRed);
    EXPECT_EQ(b.GetCanvas()->GetPixels(2, 0), clBlue);
    for (const char* name : {"indexed8.bmp", "indexed8.png"}) {
        b.SaveToFile(test::OutputPath(name));
        TBitmap back;
        back.LoadFromFile(test::OutputPath(name));
        // ASSERT ends this name's checks if the format changed, because reading six ScanLine bytes
        // as indices only holds for 8-bit rows.
        ASSERT_EQ(back.GetPixelFormat(), pf8bit) << name;
        EXPECT_EQ(std::vector<uint8_t>(back.ScanLine(0), back.ScanLine(0) + 6),
                  std::vector<uint8_t>(row0, row0 + 6))
            << name;
        EXPECT_EQ(std::vector<uint8_t>(back.ScanLine(1), back.ScanLine(1) + 6),
                  std::vector<uint8_t>(row1, row1 + 6))
            << name;
        // Checks that the palette also survives the file, not just the indices.
        EXPECT_EQ(back.GetPalette()[200], clBlue) << name;
    }
}

TEST(BitmapFiles, DrawingOnAnIndexedBitmapMapsToNearestEntryAndKeepsOtherIndices) {
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(4, 1);
    std::vector<TColor> pal(256, clBlack);
    pal[1] = clRed;
    pal[2] = RGB(0, 0, 250);
    b.SetPalette(pal);
    uint8_t* r = b.ScanLine(0);
    r[0] = 1;
    r[1] = 1;
    // Blue is (0, 0, 255); entry 2 at (0, 0, 250) is closer than black or red, so index 2 is
    // stored even though no entry matches exactly.
    b.GetCanvas()->SetPixel(2, 0, clBlue);  // nearest: entry 2
    const uint8_t* after = b.ScanLine(0);
    // Indices 1 set by hand must survive a draw on a neighbouring pixel, so the canvas may not
    // requantise the whole row.
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[1], 1);
    EXPECT_EQ(after[2], 2);
}

TEST(BitmapFiles, SmallIndexedFormatsRoundTripThroughBmp) {
    for (TPixelFormat f : {pf1bit, pf4bit}) {
        // Nine pixels give rows that end partway through a byte: 9 bits take 2 bytes at pf1bit and
        // 36 bits take 5 bytes at pf4bit.
        TBitmap b(9, 2);
        b.SetPixelFormat(f);
        TCanvas& c = *b.GetCanvas();
        c.GetBrush()->SetColor(clBlack);
        c.FillRect(Rect(0, 0, 9, 2));
        c.SetPixel(0, 0, clWhite);
        c.SetPixel(8, 1, clWhite);
        // Both formats reuse one file name; each pass overwrites the file before reading it back.
        b.SaveToFile(test::OutputPath("small.bmp"));
        TBitmap back;
        back.LoadFromFile(test::OutputPath("small.bmp"));
        EXPECT_EQ(back.GetPixelFormat(), f);
        EXPECT_TRUE(test::MatchesPixelMap(back, R"(
            #........
            ........#
        )",
                                          {{clWhite, '#'}, {clBlack, '.'}}));
    }
}

// A bitmap file header and a 40-byte info header.
std::vector<uint8_t> bmpHeader(int32_t w, int32_t h, uint16_t bpp, uint32_t compression,
                               uint32_t colours) {
    // Fields are written little-endian: u16 puts the low byte first, and u32 writes its low half,
    // then its high half.
    std::vector<uint8_t> v;
    auto u16 = [&](uint32_t x) {
        v.push_back(x & 0xFF);
        v.push_back(x >> 8 & 0xFF);
    };
    auto u32 = [&](uint32_t x) {
        u16(x & 0xFFFF);
        u16(x >> 16);
    };
    v.push_back('B');
    v.push_back('M');
    // File size and the reserved words are left zero. The pixel offset is 14 + 40 plus 4 bytes per
    // palette entry, for example 62 for the two-colour RLE file.
    u32(0);
    u32(0);
    u32(14 + 40 + 4 * colours);
    u32(40);
    // Width and height are stored as raw two's-complement words, so a negative h marks a top-down
    // picture.
    u32(static_cast<uint32_t>(w));
    u32(static_cast<uint32_t>(h));
    // Planes is always 1, followed by the bits per pixel.
    u16(1);
    u16(bpp);
    u32(compression);
    // Image size and both resolutions are zero, then the used-colour count, then zero important
    // colours.
    for (int i = 0; i < 3; ++i) u32(0);
    u32(colours);
    u32(0);
    return v;
}

TEST(BitmapFiles, ReadsTopDownAndRunLengthPictures) {
    // 2 x 2, 24 bits, top-down: the first row in the file is the top one.
    std::vector<uint8_t> top = bmpHeader(2, -2, 24, 0, 0);
    // Each row holds 2 BGR pixels in 6 bytes, padded to 8. The first row is 0,0,255 (red) then
    // white; the second is black then 255,0,0 (blue). That matches "r.\n#b".
    const uint8_t rows[] = {0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0};
    top.insert(top.end(), rows, rows + sizeof rows);
    writeBytes(test::OutputPath("topdown.bmp"), top);
    TBitmap t;
    t.LoadFromFile(test::OutputPath("topdown.bmp"));
    EXPECT_TRUE(test::MatchesPixelMap(
        t, "r.\n#b", {{clRed, 'r'}, {clWhite, '.'}, {clBlack, '#'}, {clBlue, 'b'}}));

    // 4 x 2, RLE8, bottom-up: a run of three index-1 pixels, end of line, three literal
    // pixels (padded to a word), end of picture.
    std::vector<uint8_t> rle = bmpHeader(4, 2, 8, 1, 2);
    // Entries are written blue, green, red, reserved, so entry 0 is black and 0x00FF00 is pure
    // green.
    for (uint32_t c : {0x000000u, 0x00FF00u}) {
        rle.push_back(c & 0xFF);
        rle.push_back(c >> 8 & 0xFF);
        rle.push_back(c >> 16 & 0xFF);
        rle.push_back(0);
    }
    // Decoding starts at the bottom row: 3,1 fills pixels 0 to 2 with index 1, and 0,0 moves up a
    // row. There 0,3 copies 1,0,1 and one pad byte, and 0,1 ends the picture.
    const uint8_t codes[] = {3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1};
    rle.insert(rle.end(), codes, codes + sizeof codes);
    writeBytes(test::OutputPath("rle8.bmp"), rle);
    TBitmap r;
    r.LoadFromFile(test::OutputPath("rle8.bmp"));
    EXPECT_EQ(r.GetPixelFormat(), pf8bit);
    // ScanLine(0) is the top row, which holds the file's second line. The fourth pixel of each row
    // is never coded and reads 0.
    EXPECT_EQ(std::vector<uint8_t>(r.ScanLine(0), r.ScanLine(0) + 4),
              (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(std::vector<uint8_t>(r.ScanLine(1), r.ScanLine(1) + 4),
              (std::vector<uint8_t>{1, 1, 1, 0}));
}

TEST(BitmapFiles, MalformedFilesRaiseNamingTheFile) {
    TBitmap good(3, 3);
    good.SaveToFile(test::OutputPath("good.png"));
    const std::vector<uint8_t> png = readBytes(test::OutputPath("good.png"));
    std::vector<uint8_t> hugePng = png;
    // IHDR width and height: 100000 x 100000.
    for (int i : {16, 20}) {
        hugePng[i] = 0;
        hugePng[i + 1] = 0x01;
        hugePng[i + 2] = 0x86;
        hugePng[i + 3] = 0xA0;
    }
    // The header claims 100000 x 100000 at 24 bits but only 64 pixel bytes follow.
    std::vector<uint8_t> hugeBmp = bmpHeader(100000, 100000, 24, 0, 0);
    hugeBmp.resize(hugeBmp.size() + 64);
    std::vector<uint8_t> shortBmp = bmpHeader(16, 16, 24, 0, 0);
    // Each 16-pixel row is 48 bytes and already a multiple of four, so 768 bytes are needed
    // against the 100 given.
    shortBmp.resize(shortBmp.size() + 100);  // 16 rows of 48 bytes are needed
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty.bmp", {}},
        {"text.bmp", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated-header.bmp", {'B', 'M', 1, 2, 3}},
        {"truncated-pixels.bmp", shortBmp},
        {"huge.bmp", hugeBmp},
        {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"huge.png", hugePng},
    };
    for (const auto& c : cases) {
        writeBytes(test::OutputPath(c.name), c.bytes);
        // The load target starts at 2 x 2, so the width check after the catch can tell whether a
        // failed load changed it.
        TBitmap b(2, 2);
        try {
            b.LoadFromFile(test::OutputPath(c.name));
            // Reached only when LoadFromFile returned without throwing.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const EInvalidGraphic& e) {
            // The message must name the file; the file name is part of the path passed in.
            EXPECT_NE(e.Message.find(c.name), std::string::npos) << e.Message;
        }
        EXPECT_EQ(b.GetWidth(), 2) << "a failed load leaves the bitmap as it was";
    }
    // A file that cannot be opened raises EFOpenError rather than the EInvalidGraphic used for bad
    // content.
    EXPECT_THROW(TBitmap().LoadFromFile(test::OutputPath("does-not-exist.bmp")), EFOpenError);
}

TEST(BitmapFiles, SavingReplacesTheFileOnlyWhenComplete) {
    TBitmap b(4, 4);
    b.SaveToFile(test::OutputPath("atomic.bmp"));
    const std::vector<uint8_t> before = readBytes(test::OutputPath("atomic.bmp"));
    TBitmap empty;
    // Saving an empty bitmap throws, and the unchanged bytes that follow show the earlier file was
    // not truncated or partly rewritten.
    EXPECT_THROW(empty.SaveToFile(test::OutputPath("atomic.bmp")), EInvalidGraphicOperation);
    EXPECT_EQ(readBytes(test::OutputPath("atomic.bmp")), before);
    // A missing directory only has to raise something derived from Exception.
    EXPECT_THROW(b.SaveToFile(test::OutputPath("no-such-dir/x.bmp")), Exception);
}

// Drawings of at most 256 colours are stored with a palette; every pixel keeps its colour
// either way, including the 257th colour that forces true colour.
TEST(BitmapFiles, PngKeepsEveryColourWithOrWithoutPalette) {
    for (int colours : {2, 256, 257}) {
        TBitmap b(40, 10);
        for (int i = 0; i < 400; ++i)
            b.GetCanvas()->SetPixel(i % 40, i / 40, RGB(i % colours, (i % colours) / 2, 7));
        b.SaveToPngFile(test::OutputPath("colours.png"));
        TBitmap back;
        back.LoadFromFile(test::OutputPath("colours.png"));
        EXPECT_EQ(back.GetPixelFormat(), colours <= 256 ? pf8bit : pf24bit) << colours;
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(back.GetCanvas()->GetPixels(i % 40, i / 40),
                      RGB(i % colours, (i % colours) / 2, 7))
                << colours << " colours, pixel " << i;
    }
}

TEST(BitmapFiles, PictureLoadsByContentNotByName) {
    TBitmap b(3, 2);
    paintCorners(b);
    // PNG bytes are saved under a .bmp name, so TPicture must pick the reader from the file's
    // content.
    b.SaveToPngFile(test::OutputPath("really-png.bmp"));
    TPicture p;
    p.LoadFromFile(test::OutputPath("really-png.bmp"));
    EXPECT_EQ(p.GetWidth(), 3);
    EXPECT_EQ(p.GetHeight(), 2);
    EXPECT_EQ(p.GetBitmap()->GetCanvas()->GetPixels(0, 0), clRed);
}

TEST(BitmapFiles, ScanLineOutOfRangeRaises) {
    TBitmap b(2, 2);
    // A 2 x 2 bitmap has rows 0 and 1 only; both 2 and -1 must raise rather than return a pointer.
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphicOperation);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
    // The same 100000 x 100000 size that the huge files claim is refused by SetSize too.
    EXPECT_THROW(b.SetSize(100000, 100000), EInvalidGraphicOperation);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

std::string dataPath(const std::string& name) {
    // Fixed sample files are read from the graphics folder of QEL_TEST_DATA_DIR, while files
    // written by tests go to OutputPath.
    return std::string(QEL_TEST_DATA_DIR) + "/graphics/" + name;
}

TEST(BitmapFiles, ReadsTheCommonVariants) {
    const test::Legend legend = {{clBlack, '#'},        {clWhite, '.'}, {clRed, 'r'},
                                 {clLime, 'g'},         {clBlue, 'b'},  {RGB(128, 128, 128), 'm'},
                                 {RGB(10, 10, 10), 'd'}};
    // Each row gives a sample file, the pixel format it must load as, and its pixel map with rows
    // split by \n. Greyscale, 16-bit and RGBA sources come back as pf24bit, while the palette PNG
    // stays pf8bit.
    const struct {
        const char* file;
        TPixelFormat format;
        const char* map;
    } cases[] = {
        {"rgb555.bmp", pf24bit, "rgb\nrgb"},     // 16 bits, 5-5-5
        {"bitfields32.bmp", pf32bit, "b.\nrg"},  // 32 bits with channel masks
        {"core1.bmp", pf1bit, "#.#.\n.#.#"},     // 12-byte header
        {"gray8.png", pf24bit, "#m.\n.m#"},
        {"gray1.png", pf24bit, ".#.#.#.#."},
        {"rgba.png", pf24bit, "r."},  // transparent over white
        {"graya.png", pf24bit, "d."},
        {"rgb16.png", pf24bit, "r"},
        {"palette2bit-trns.png", pf8bit, "#rgb"},
    };
    for (const auto& c : cases) {
        TBitmap b;
        b.LoadFromFile(dataPath(c.file));
        EXPECT_EQ(b.GetPixelFormat(), c.format) << c.file;
        EXPECT_TRUE(test::MatchesPixelMap(b, c.map, legend)) << c.file;
    }
}

TEST(BitmapFiles, ReadsRunLengthFourBitPictures) {
    TBitmap b;
    b.LoadFromFile(dataPath("rle4.bmp"));
    // ASSERT stops before the bytes are read as two 4-bit pixels each, which only holds for
    // pf4bit.
    ASSERT_EQ(b.GetPixelFormat(), pf4bit);
    // Bottom row: a run of 1, 2, 1, 2; top row: literals 3, 4, 5, then a jump past the end.
    EXPECT_EQ(b.ScanLine(0)[0], 0x34);
    EXPECT_EQ(b.ScanLine(0)[1], 0x50);
    EXPECT_EQ(b.ScanLine(1)[0], 0x12);
    EXPECT_EQ(b.ScanLine(1)[1], 0x12);
    // Palette entries come from the file, so index 3 is the grey stored there.
    EXPECT_EQ(b.GetPalette()[3], RGB(48, 48, 48));
}

}  // namespace
}  // namespace qel

// The image gate: which pictures from outside get in, and what they cost.
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image_gate.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

class ImageGate : public ::testing::Test {
protected:
    // The limits outlive a single test, so a side limit lowered by one test would otherwise change
    // the verdicts in the next.
    void TearDown() override { ResetImageLimits(); }
};

fs::path Data() {
    // Without the variable the path is empty, which the tests using it assert on first, before
    // they try to list a folder.
    const char* dir = std::getenv("VE_TEST_DATA");
    return dir ? fs::path(dir) / "images" : fs::path();
}

// Appends the low 16 bits of v and drops the rest. 0x0102 becomes 01 02 when big is set, as PNG
// and JPEG need, and 02 01 otherwise, as BMP and TGA need.
void Put16(Bytes& b, unsigned v, bool big) {
    if (big) b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
    else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}
// The 32-bit counterpart of Put16. Signed values are cast by the caller, so a negative BMP height
// arrives as its two's complement bits.
void Put32(Bytes& b, uint32_t v, bool big) {
    if (big) b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// Headers only: the gate must judge them without anything after.
Bytes PNGHeader(uint32_t w, uint32_t h, int depth = 8, int colour = 6, const char* first = "IHDR") {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The chunk length counts the data alone: 4 bytes of width, 4 of height and 5 single bytes
    // make 13. With signature, name and CRC the result is 33 bytes long.
    Put32(b, 13, true);
    // Exactly four characters are read from `first`, so a shorter name must not be passed.
    b.insert(b.end(), first, first + 4);
    Put32(b, w, true);
    Put32(b, h, true);
    b.insert(b.end(), {uint8_t(depth), uint8_t(colour), 0, 0, 0});
    Put32(b, 0, true);  // CRC: not read by the header check
    return b;
}

// Builds the segments in file order: start marker, JFIF block, frame header, the scans, end
// marker. The defaults describe a baseline picture with 8 bits and three components, and each case
// changes just the values it is about.
Bytes JPEGHeader(int w, int h, uint8_t sof = 0xC0, int precision = 8, int components = 3, int scans = 1) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
    // Segment lengths include their own two bytes: 2 + 14 bytes of JFIF data make 16.
    Put16(b, 16, true);
    b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    b.insert(b.end(), {0xFF, sof});
    // The fixed part is 2 bytes of length, 1 of precision, 2 of height, 2 of width and 1 of
    // component count, and each component adds 3. Three components give 17.
    Put16(b, unsigned(8 + 3 * components), true);
    b.push_back(uint8_t(precision));
    // JPEG stores the height before the width, the reverse of the parameter order.
    Put16(b, unsigned(h), true);
    Put16(b, unsigned(w), true);
    b.push_back(uint8_t(components));
    for (int c = 0; c < components; ++c) b.insert(b.end(), {uint8_t(c + 1), 0x11, 0});
    for (int s = 0; s < scans; ++s) {
        // Each scan names one component, so its header is 2 + 1 + 2 + 3 = 8 bytes long.
        b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
        // Code that counts scans must step over FF 00 and FF D0 here, because neither ends the
        // scan data. Taking one for the next segment would lose its place before the following FF
        // DA.
        b.insert(b.end(), {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56});  // stuffed zero and a restart inside
    }
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A negative h means rows stored from the top down, so its sign has to survive into the file.
// `info` is the size the information header claims to have, which need not match the bytes that
// follow.
Bytes BMPHeader(int32_t w, int32_t h, int bits = 24, uint32_t compression = 0, uint32_t info = 40) {
    Bytes b = {'B', 'M'};
    Put32(b, 54, false);
    Put32(b, 0, false);
    Put32(b, 54, false);
    Put32(b, info, false);
    Put32(b, uint32_t(w), false);
    Put32(b, uint32_t(h), false);
    Put16(b, 1, false);
    Put16(b, unsigned(bits), false);
    Put32(b, compression, false);
    // The fields above fill 34 bytes and the rest is zero. The length is 54 whatever `info` says,
    // which is how a claimed header of 124 bytes becomes one that is cut short.
    b.resize(54, 0);
    return b;
}

// The result is the 18-byte header followed by map_length colour map entries of zeros. No pixel
// data is added, so tests that decode append their own.
Bytes TGAHeader(int w, int h, int type = 2, int depth = 32, int map_type = 0, int map_length = 0, int descriptor = 0) {
    Bytes b = {0, uint8_t(map_type), uint8_t(type), 0, 0};
    Put16(b, unsigned(map_length), false);
    b.push_back(map_type ? 24 : 0);
    Put32(b, 0, false);  // origin
    Put16(b, unsigned(w), false);
    Put16(b, unsigned(h), false);
    b.insert(b.end(), {uint8_t(depth), uint8_t(descriptor)});
    // Map entries are 24 bits wide, so 16 of them add 48 bytes, and the file then ends at 18 + 48
    // = 66.
    b.resize(b.size() + size_t(map_length) * 3, 0);
    return b;
}

// The bytes of a literal, zeros included, padded to a TGA header's length so
// that the header checks see a whole one.
template <size_t N>
Bytes Text(const char (&s)[N]) {
    // N includes the literal's closing zero, which is not part of the file, hence N - 1.
    Bytes b(std::max<size_t>(N - 1, 18), 0);
    std::copy(s, s + N - 1, b.begin());
    return b;
}

// Works on its own copy and can cut or extend. 8 leaves a PNG its signature alone, while 66 gives
// a 54-byte BMP the 12 bytes that three colour masks take, all zero.
Bytes Resized(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

// The default for `formats` lets most rows stop after the verdict. Only the rows for library
// pictures name PNGOnly.
struct HeaderCase {
    const char* what;
    Bytes bytes;
    ImageVerdict verdict;
    ImageFormats formats = ImageFormats::Allowed;
};

TEST_F(ImageGate, HeadersAreJudgedBeforeAnyPixel) {
    // Pairs on both sides of a limit show where it lies. 4096 x 4096 is 16777216 pixels and
    // passes, while 4097 x 4096 has sides well within 16384 and fails on its area alone.
    const HeaderCase cases[] = {
        // PNG: the texture limit on each side, the pixel cap on the area
        {"png 16384 x 1", PNGHeader(16384, 1), ImageVerdict::Accepted},
        {"png 1 x 16384", PNGHeader(1, 16384), ImageVerdict::Accepted},
        {"png 16385 x 1", PNGHeader(16385, 1), ImageVerdict::TooLarge},
        {"png 1 x 16385", PNGHeader(1, 16385), ImageVerdict::TooLarge},
        {"png 4096 x 4096", PNGHeader(4096, 4096), ImageVerdict::Accepted},
        {"png 4097 x 4096", PNGHeader(4097, 4096), ImageVerdict::TooLarge},
        {"png 2^32-1 wide", PNGHeader(0xFFFFFFFF, 1), ImageVerdict::TooLarge},
        {"png 0 wide", PNGHeader(0, 1), ImageVerdict::BadHeader},
        {"png 16-bit palette", PNGHeader(8, 8, 16, 3), ImageVerdict::BadHeader},
        {"png without IHDR first", PNGHeader(8, 8, 8, 6, "tEXt"), ImageVerdict::BadHeader},
        {"png signature alone", Resized(PNGHeader(1, 1), 8), ImageVerdict::BadHeader},
        // JPEG: the frame header decides; what the decoder cannot do is refused
        {"jpeg 16384 x 1", JPEGHeader(16384, 1), ImageVerdict::Accepted},
        {"jpeg 65500 x 65500", JPEGHeader(65500, 65500), ImageVerdict::TooLarge},
        {"jpeg progressive", JPEGHeader(64, 64, 0xC2), ImageVerdict::Accepted},
        {"jpeg lossless", JPEGHeader(64, 64, 0xC3), ImageVerdict::BadHeader},
        {"jpeg 12-bit", JPEGHeader(64, 64, 0xC0, 12), ImageVerdict::BadHeader},
        {"jpeg 2 components", JPEGHeader(64, 64, 0xC0, 8, 2), ImageVerdict::BadHeader},
        {"jpeg height from DNL", JPEGHeader(64, 0), ImageVerdict::BadHeader},
        {"jpeg 500 scans", JPEGHeader(64, 64, 0xC2, 8, 3, kMaxJPEGScans), ImageVerdict::Accepted},
        {"jpeg 501 scans", JPEGHeader(64, 64, 0xC2, 8, 3, kMaxJPEGScans + 1), ImageVerdict::TooLarge},
        {"jpeg without a frame", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, ImageVerdict::BadHeader},
        {"jpeg segment past the end", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 0}, ImageVerdict::BadHeader},
        // BMP, both row orders
        {"bmp 16384 x 1", BMPHeader(16384, 1), ImageVerdict::Accepted},
        {"bmp top-down 1 x 16384", BMPHeader(1, -16384), ImageVerdict::Accepted},
        {"bmp top-down 1 x 16385", BMPHeader(1, -16385), ImageVerdict::TooLarge},
        {"bmp height -2^31", BMPHeader(1, INT32_MIN), ImageVerdict::TooLarge},
        {"bmp negative width", BMPHeader(-5, 5), ImageVerdict::BadHeader},
        {"bmp 2 bits", BMPHeader(8, 8, 2), ImageVerdict::BadHeader},
        {"bmp embedded jpeg", BMPHeader(8, 8, 24, 4), ImageVerdict::BadHeader},
        {"bmp rle8 at 24 bits", BMPHeader(8, 8, 24, 1), ImageVerdict::BadHeader},
        {"bmp unknown header size", BMPHeader(8, 8, 24, 0, 20), ImageVerdict::BadHeader},
        {"bmp header cut short", BMPHeader(8, 8, 24, 0, 124), ImageVerdict::BadHeader},
        {"bmp masks missing", BMPHeader(8, 8, 16, 3), ImageVerdict::BadHeader},
        {"bmp masks present", Resized(BMPHeader(8, 8, 16, 3), 66), ImageVerdict::Accepted},
        // TGA has no signature: a header that is not one is another format
        {"tga 16384 x 1", TGAHeader(16384, 1), ImageVerdict::Accepted},
        {"tga 65535 x 65535", TGAHeader(65535, 65535), ImageVerdict::TooLarge},
        {"tga rle 65535 x 65535", TGAHeader(65535, 65535, 10, 24), ImageVerdict::TooLarge},
        {"tga 0 wide", TGAHeader(0, 5), ImageVerdict::BadHeader},
        {"tga mapped", TGAHeader(8, 8, 1, 8, 1, 16), ImageVerdict::Accepted},
        {"tga mapped without a map", TGAHeader(8, 8, 1, 8, 0, 0), ImageVerdict::NotAllowed},
        {"tga interleaved", TGAHeader(8, 8, 2, 32, 0, 0, 0x40), ImageVerdict::NotAllowed},
        {"tga map cut short", Resized(TGAHeader(8, 8, 1, 8, 1, 16), 18 + 16 * 3 - 1), ImageVerdict::BadHeader},
        // formats the image library reads but the gate never hands on
        {"xpm", Text("/* XPM */\nstatic char *x[] = {\"1 1 1 1\",\"a c #000\",\"a\"};\n"), ImageVerdict::NotAllowed},
        {"gif", Text("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), ImageVerdict::NotAllowed},
        {"tiff", Text("II*\x00\x08\x00\x00\x00\x00\x00"), ImageVerdict::NotAllowed},
        {"psd", Text("8BPS\x00\x01\x00\x00\x00\x00\x00\x00\x00\x03"), ImageVerdict::NotAllowed},
        {"tga-like random bytes", Text("\x07\x02\x05garbage-garbage!"), ImageVerdict::NotAllowed},
        {"empty", Bytes{}, ImageVerdict::Unreadable},
        // pictures stored in libraries are PNG only
        {"png only: png", PNGHeader(8, 8), ImageVerdict::Accepted, ImageFormats::PNGOnly},
        {"png only: jpeg", JPEGHeader(8, 8), ImageVerdict::NotAllowed, ImageFormats::PNGOnly},
        {"png only: tga", TGAHeader(8, 8), ImageVerdict::NotAllowed, ImageFormats::PNGOnly},
    };
    for (const HeaderCase& c : cases) {
        // These files hold little or nothing after their headers, so a verdict that depended on
        // decoding pixels could not come out as Accepted.
        const ImageHeader h = CheckImage(c.bytes, c.formats);
        // EXPECT rather than ASSERT, so one wrong verdict does not hide the rows after it.
        EXPECT_EQ(h.verdict, c.verdict) << c.what << ": " << ImageVerdictName(h.verdict);
        if (c.verdict == ImageVerdict::Accepted) {
            EXPECT_GT(h.width, 0) << c.what;
        }
    }
}

TEST_F(ImageGate, SideLimitFollowsTheDriverButNeverRises) {
    SetTextureSizeLimit(8192);
    EXPECT_EQ(CheckImage(PNGHeader(8192, 1)).verdict, ImageVerdict::Accepted);
    EXPECT_EQ(CheckImage(PNGHeader(8193, 1)).verdict, ImageVerdict::TooLarge);
    // Neither call may change the 8192 set above: 32768 would raise the limit, and 0 is no usable
    // size.
    SetTextureSizeLimit(32768);
    SetTextureSizeLimit(0);
    EXPECT_EQ(CurrentImageLimits().max_side, 8192);
    ResetImageLimits();
    EXPECT_EQ(CurrentImageLimits().max_side, kMaxImageSide);
    // After the reset there is no lower limit left from before, so this shows that the built-in
    // maximum itself also holds against a larger driver value.
    SetTextureSizeLimit(32768);
    EXPECT_EQ(CurrentImageLimits().max_side, kMaxImageSide);
}

TEST_F(ImageGate, AllowListCarriesTheLibrarysOwnTexts) {
    std::vector<std::string> got;
    // Each format becomes one line of text, so the comparison covers the descriptions, the
    // extensions and the order of both.
    for (const AllowedImageFormat& f : AllowedImageFormats()) {
        std::string row = f.description + ":";
        for (const std::string& e : f.extensions) row += " " + e;
        got.push_back(row);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"Windows or OS/2 Bitmap: bmp", "JPEG - JFIF Compliant: jpg jif jpeg jpe",
                                             "Portable Network Graphics: png", "Truevision Targa: tga targa"}));
}

// --- decoding ---------------------------------------------------------------------

// 7 x 5 (odd, so packed rows end mid-byte), every pixel different, alpha varied.
FIBITMAP* Pattern() {
    // The caller owns the bitmap. FreeImage keeps the bottom row first, so y = 0 here is the last
    // row of the picture.
    FIBITMAP* d = FreeImage_Allocate(7, 5, 32);
    for (int y = 0; y < 5; ++y) {
        BYTE* line = FreeImage_GetScanLine(d, y);
        for (int x = 0; x < 7; ++x) {
            // The factors keep each channel within a byte: red and green reach 240, blue falls
            // from 255 to 75, and alpha runs from 50 to 210. Red changes with x and green with y,
            // which makes a swapped axis or channel show up.
            line[x * 4 + FI_RGBA_RED] = BYTE(x * 40);
            line[x * 4 + FI_RGBA_GREEN] = BYTE(y * 60);
            line[x * 4 + FI_RGBA_BLUE] = BYTE(255 - x * 30);
            line[x * 4 + FI_RGBA_ALPHA] = BYTE(50 + 40 * ((x + y) % 5));
        }
    }
    return d;
}

// The pattern converted by `convert`; the pattern itself is freed.
template <typename Convert>
FIBITMAP* Converted(Convert convert) {
    // `convert` must return a new bitmap and leave its argument alone, since the source is freed
    // right after the call. The caller owns the result.
    FIBITMAP* source = Pattern();
    FIBITMAP* out = convert(source);
    FreeImage_Unload(source);
    return out;
}

FIBITMAP* Quantized(bool transparent) {
    // Going through 24 bits drops the pattern's alpha, so any transparency in the result comes
    // from the table set below.
    FIBITMAP* d24 = Converted(FreeImage_ConvertTo24Bits);
    FIBITMAP* d8 = FreeImage_ColorQuantize(d24, FIQ_WUQUANT);
    FreeImage_Unload(d24);
    if (transparent) {
        BYTE table[12];
        // The first 12 palette entries get alpha 0, 20, 40 up to 220, so partly transparent
        // colours are covered as well as clear ones.
        for (int i = 0; i < 12; ++i) table[i] = BYTE(i * 20);
        FreeImage_SetTransparencyTable(d8, table, 12);
    }
    return d8;
}

// Takes over `dib` and frees it even when saving fails, so a freshly made bitmap can be passed
// straight in. A failed save gives back an empty vector, which the decoding test asserts against.
Bytes Encode(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, int flags = 0) {
    Bytes out;
    FIMEMORY* mem = FreeImage_OpenMemory();
    if (FreeImage_SaveToMemory(fif, dib, mem, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        // The pointer refers to the stream's own buffer, so the bytes must be copied out before
        // the stream is closed.
        FreeImage_AcquireMemory(mem, &data, &size);
        out.assign(data, data + size);
    }
    FreeImage_CloseMemory(mem);
    FreeImage_Unload(dib);
    return out;
}

// What the image library's own conversion to 32 bits makes of the same file,
// as 0xAARRGGBB, top row first.
std::vector<uint32_t> LibraryPixels(FREE_IMAGE_FORMAT fif, const Bytes& bytes) {
    std::vector<uint32_t> out;
    // The cast is there because FreeImage takes a non-const pointer. The stream is only loaded
    // from, so the bytes stay as they are.
    FIMEMORY* mem = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()));
    FIBITMAP* dib = FreeImage_LoadFromMemory(fif, mem, 0);
    FreeImage_CloseMemory(mem);
    // An empty result stands for a failed load. The caller's check for 35 pixels stops on it
    // before any pixel is compared.
    if (!dib) return out;
    const int w = int(FreeImage_GetWidth(dib)), h = int(FreeImage_GetHeight(dib));
    if (FreeImage_GetImageType(dib) == FIT_UINT16) {  // no 32-bit conversion: the high byte is the grey
        for (int y = h - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(dib, y));
            // Multiplying by 0x010101 copies the grey into red, green and blue. A sample of 9077
            // has the high byte 0x23 and becomes 0xFF232323.
            for (int x = 0; x < w; ++x) out.push_back(0xFF000000u | (line[x] >> 8) * 0x010101u);
        }
    } else if (FIBITMAP* d32 = FreeImage_ConvertTo32Bits(dib)) {
        // Counting down from h - 1 turns FreeImage's bottom-up rows into the top-down order that
        // the comparison expects.
        for (int y = h - 1; y >= 0; --y) {
            const BYTE* line = FreeImage_GetScanLine(d32, y);
            for (int x = 0; x < w; ++x)
                out.push_back(uint32_t(line[x * 4 + FI_RGBA_ALPHA]) << 24 | uint32_t(line[x * 4 + FI_RGBA_RED]) << 16 |
                              uint32_t(line[x * 4 + FI_RGBA_GREEN]) << 8 | line[x * 4 + FI_RGBA_BLUE]);
        }
        FreeImage_Unload(d32);
    }
    FreeImage_Unload(dib);
    return out;
}

TEST_F(ImageGate, EveryLayoutDecodesInOnePassAsTheLibraryConvertsIt) {
    FIBITMAP* grey16 = FreeImage_AllocateT(FIT_UINT16, 7, 5);
    for (int y = 0; y < 5; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(grey16, y));
        // The largest sample is 54000 + 1200 + 77 = 55277, which fits in 16 bits. A row step of
        // 300 is more than 256, so the high byte, the only part that survives decoding, differs
        // from row to row.
        for (int x = 0; x < 7; ++x) line[x] = uint16_t(x * 9000 + y * 300 + 77);
    }
    // Frees only the grey step in between. The bitmap passed in belongs to Converted, which frees
    // it after the call.
    const auto one_bit = [](FIBITMAP* p) {
        FIBITMAP* grey = FreeImage_ConvertToGreyscale(p);
        FIBITMAP* bits = FreeImage_Threshold(grey, 100);
        FreeImage_Unload(grey);
        return bits;
    };
    const struct {
        const char* what;
        FREE_IMAGE_FORMAT fif;
        Bytes bytes;
    } cases[] = {
        {"png rgba", FIF_PNG, Encode(FIF_PNG, Pattern())},
        {"png rgb", FIF_PNG, Encode(FIF_PNG, Converted(FreeImage_ConvertTo24Bits))},
        {"png palette with alpha", FIF_PNG, Encode(FIF_PNG, Quantized(true))},
        {"png 4-bit", FIF_PNG, Encode(FIF_PNG, Converted(FreeImage_ConvertTo4Bits))},
        {"png 1-bit", FIF_PNG, Encode(FIF_PNG, Converted(one_bit))},
        {"png grey", FIF_PNG, Encode(FIF_PNG, Converted(FreeImage_ConvertToGreyscale))},
        {"png grey 16-bit", FIF_PNG, Encode(FIF_PNG, grey16)},
        {"png rgb 16-bit", FIF_PNG, Encode(FIF_PNG, Converted(FreeImage_ConvertToRGB16))},
        {"png rgba 16-bit", FIF_PNG, Encode(FIF_PNG, Converted(FreeImage_ConvertToRGBA16))},
        {"tga rgba", FIF_TARGA, Encode(FIF_TARGA, Pattern())},
        {"tga rgb rle", FIF_TARGA, Encode(FIF_TARGA, Converted(FreeImage_ConvertTo24Bits), TARGA_SAVE_RLE)},
        {"tga 16-bit", FIF_TARGA, Encode(FIF_TARGA, Converted(FreeImage_ConvertTo16Bits555))},
        {"tga mapped", FIF_TARGA, Encode(FIF_TARGA, Quantized(false))},
        {"bmp rgba", FIF_BMP, Encode(FIF_BMP, Pattern())},
        {"bmp rgb", FIF_BMP, Encode(FIF_BMP, Converted(FreeImage_ConvertTo24Bits))},
        {"bmp 565", FIF_BMP, Encode(FIF_BMP, Converted(FreeImage_ConvertTo16Bits565))},
        {"bmp 555", FIF_BMP, Encode(FIF_BMP, Converted(FreeImage_ConvertTo16Bits555))},
        {"bmp palette", FIF_BMP, Encode(FIF_BMP, Quantized(false))},
        {"bmp 4-bit", FIF_BMP, Encode(FIF_BMP, Converted(FreeImage_ConvertTo4Bits))},
        {"bmp 1-bit", FIF_BMP, Encode(FIF_BMP, Converted(one_bit))},
        {"jpeg colour", FIF_JPEG, Encode(FIF_JPEG, Converted(FreeImage_ConvertTo24Bits))},
        {"jpeg grey", FIF_JPEG, Encode(FIF_JPEG, Converted(FreeImage_ConvertToGreyscale))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        const std::vector<uint32_t> expected = LibraryPixels(c.fif, c.bytes);
        // 7 x 5 pixels. This also guards the indexing below, where pixel (3, 2) is read from entry
        // 2 * 7 + 3 = 17.
        ASSERT_EQ(expected.size(), 35u);
        // Starting from a failing verdict means Accepted can only have been set by DecodeImage.
        ImageVerdict verdict = ImageVerdict::Unreadable;
        const Pixmap p = DecodeImage(c.bytes, ImageFormats::Allowed, &verdict);
        ASSERT_EQ(verdict, ImageVerdict::Accepted) << ImageVerdictName(verdict);
        ASSERT_EQ(p.Format(), PixelFormat::RGBA8);
        ASSERT_EQ(p.Width(), 7);
        ASSERT_EQ(p.Height(), 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(p.ReadPixel(x, y), expected[size_t(y * 7 + x)]) << x << "," << y;
    }
}

TEST_F(ImageGate, SeedPicturesDecodeAndJPEGMetadataNeverReachesTheLibrary) {
    ASSERT_FALSE(Data().empty()) << "VE_TEST_DATA is not set";
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(Data())) {
        // The folder also holds the "hostile" subfolder, which has to be skipped: its files are
        // meant to be refused and have a test of their own.
        if (!entry.is_regular_file()) continue;
        ++seeds;
        ImageVerdict verdict = ImageVerdict::Unreadable;
        EXPECT_FALSE(DecodeImageFile(entry.path().string(), ImageFormats::Allowed, &verdict).IsNull())
            << entry.path() << ": " << ImageVerdictName(verdict);
    }
    // Without a minimum, an empty folder would pass with nothing decoded.
    EXPECT_GE(seeds, 10);

    // The same JPEG with an EXIF block that makes the library's EXIF parser read
    // past its buffer: the library is handed the picture without it.
    Bytes plain, exif;
    ASSERT_TRUE(ReadFileBytes((Data() / "baseline.jpg").string(), plain));
    ASSERT_TRUE(ReadFileBytes((Data() / "exif_overread.jpg").string(), exif));
    ASSERT_GT(exif.size(), plain.size());
    // Equality byte for byte shows that the EXIF block is all that goes. The next check shows that
    // a file without one passes through unchanged.
    EXPECT_EQ(JPEGForDecoder(exif), plain);
    EXPECT_EQ(JPEGForDecoder(plain), plain);
    const Pixmap a = DecodeImage(plain), b = DecodeImage(exif);
    ASSERT_FALSE(b.IsNull());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.ReadPixel(x, y), b.ReadPixel(x, y));
}

TEST_F(ImageGate, TGAReachesTheLibraryUncompressedAndExactlyAsLongAsItsHeaderSays) {
    // The same picture compressed and not: the library gets the same pixel bytes.
    const Bytes rle = Encode(FIF_TARGA, Converted(FreeImage_ConvertTo24Bits), TARGA_SAVE_RLE);
    const Bytes raw = Encode(FIF_TARGA, Converted(FreeImage_ConvertTo24Bits));
    const size_t pixels = 7 * 5 * 3;
    // Byte 2 of a TGA header is the image type: 10 is run-length coded true colour and 2 the
    // uncompressed kind. Checking both makes sure the two inputs really differ in their coding.
    ASSERT_EQ(rle[2], 10);
    ASSERT_EQ(raw[2], 2);
    const Bytes handed = TGAForDecoder(rle);
    // 18 bytes of header and 105 of pixels, 123 in all, with nothing after them. The comparison
    // takes the same 105 bytes from `raw` and leaves out whatever the encoder wrote behind the
    // pixels.
    ASSERT_EQ(handed.size(), 18 + pixels);
    EXPECT_EQ(handed[2], 2);
    EXPECT_EQ(Bytes(handed.begin() + 18, handed.end()), Bytes(raw.begin() + 18, raw.begin() + 18 + ptrdiff_t(pixels)));

    // Packets that run past the picture or a stream cut short: the library's
    // reader wrote past its bitmap on such files.
    const struct {
        const char* what;
        Bytes data;
        std::vector<uint8_t> first_pixels;  // blue, green, red, alpha of pixel 0 and 1
    } cases[] = {
        {"one run of 128 over 4 pixels", {0xFF, 1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3, 4}},
        {"raw packet of 128 over 4 pixels", Bytes{0x7F}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut inside a raw packet", {0x03, 9, 8, 7, 6, 5}, {9, 8, 7, 6, 5, 0, 0, 0}},
        {"cut inside a run", {0x83, 9, 8}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no data", Bytes{}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // A packet's first byte has the run flag in its top bit and the count less one in the rest:
    // 0xFF is a run of 128, 0x7F a raw packet of 128, and 0x83 a run of 4. After 0x03, the bytes 9
    // 8 7 6 fill pixel 0 and the lone 5 starts pixel 1, with zeros after it. A run whose colour is
    // cut short writes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = TGAHeader(2, 2, 10, 32);
        file.insert(file.end(), c.data.begin(), c.data.end());
        const Bytes out = TGAForDecoder(file);
        // 2 x 2 pixels of 4 bytes make 16, however many pixels the packets claim.
        ASSERT_EQ(out.size(), 18u + 16u);
        EXPECT_EQ(Bytes(out.begin() + 18, out.begin() + 26), c.first_pixels);
        ImageVerdict verdict = ImageVerdict::Unreadable;
        // A damaged stream is still shown as a picture with zeros in the gaps, not refused.
        EXPECT_FALSE(DecodeImage(file, ImageFormats::Allowed, &verdict).IsNull()) << ImageVerdictName(verdict);
    }
}

// --- hostile files, each in a process of its own -------------------------------------

struct ProbeResult {
    // Stays at -1 when the probe could not be started, so the callers' check for 0 fails in that
    // case too.
    int status = -1;
    std::string verdict;
    int width = 0, height = 0;
    // The memory growth the probe reports, in kB; the tests compare it with limits written as
    // megabytes times 1024.
    long grown_kb = 0;
};

ProbeResult Probe(const fs::path& file, bool renderer_image = false) {
    // The quotes keep paths with spaces in one piece. Standard error is joined to the output so
    // that a crash report ends up in `text`.
    const std::string cmd = std::string("'") + VE_IMAGE_PROBE + "' " + (renderer_image ? "--renderer-image " : "") +
                            "'" + file.string() + "' 2>&1";
    ProbeResult r;
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) return r;
    std::string text;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    const int status = pclose(out);
    // A death by signal is reported as 128 plus the signal number, as a shell does, so signal 11
    // gives 139 and cannot be mistaken for success.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream in(text);
    std::string width, height, grown;
    // The probe answers with four fields separated by bars, in the order verdict, width, height,
    // growth.
    std::getline(in, r.verdict, '|');
    std::getline(in, width, '|');
    std::getline(in, height, '|');
    std::getline(in, grown);
    // This must come before the conversions below, because std::stoi throws on text that is not a
    // number, such as a missing field.
    if (r.status != 0 || grown.empty()) {
        r.verdict = text;  // the crash report
        return r;
    }
    r.width = std::stoi(width);
    r.height = std::stoi(height);
    r.grown_kb = std::stol(grown);
    return r;
}

TEST_F(ImageGate, HostileFilesAreRefusedQuicklyWithBoundedMemory) {
    ASSERT_FALSE(Data().empty()) << "VE_TEST_DATA is not set";
    // Each of these crashed the image library or made it take gigabytes.
    const std::map<std::string, ImageVerdict> expected = {
        {"xpm_colour_name.xpm", ImageVerdict::NotAllowed}, {"xpm_short_row.xpm", ImageVerdict::NotAllowed},
        {"xpm_60000.xpm", ImageVerdict::NotAllowed},       {"tga_65535_rgba.tga", ImageVerdict::TooLarge},
        {"tga_65535_rle.tga", ImageVerdict::TooLarge},     {"png_65535.png", ImageVerdict::TooLarge},
        {"png_20000.png", ImageVerdict::TooLarge},         {"bmp_100000.bmp", ImageVerdict::TooLarge},
        {"jpeg_65500.jpg", ImageVerdict::TooLarge},        {"jpeg_600_scans.jpg", ImageVerdict::TooLarge},
        {"empty.png", ImageVerdict::Unreadable},           {"folder.png", ImageVerdict::Unreadable},
    };
    std::set<std::string> seen;
    for (const auto& entry : fs::directory_iterator(Data() / "hostile")) {
        const std::string name = entry.path().filename().string();
        // Recorded before the checks, so that `seen` holds the names actually found on disk.
        seen.insert(name);
        SCOPED_TRACE(name);
        const auto want = expected.find(name);
        ASSERT_NE(want, expected.end()) << "a new hostile file needs its expected verdict here";
        // The file is opened in a child process, so a crash there comes back as a status and the
        // remaining tests still run.
        const ProbeResult r = Probe(entry.path());
        ASSERT_EQ(r.status, 0) << r.verdict;
        EXPECT_EQ(r.verdict, ImageVerdictName(want->second));
        EXPECT_LT(r.grown_kb, 16 * 1024) << "refused from the header, before any pixel";
    }
    // Each name seen was also found in `expected`, so equal sizes mean equal sets. A hostile file
    // missing from the folder is caught here.
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(ImageGate, DecodingHoldsOneFullSizeCopy) {
    // A flat 2048 x 2048 RGBA picture: 16 MB per 32-bit copy, a few kB as PNG.
    TempWorkingFolder folder("ve_gate");
    ASSERT_TRUE(folder.ok());
    Pixmap flat(2048, 2048);
    // One colour throughout is what lets 16 MB of pixels shrink to a few kB, so the size of the
    // file itself hardly counts in the measurement.
    flat.Clear(0x80406080);
    ASSERT_TRUE(flat.SavePNG("flat.png"));
    // The flag makes the probe run with --renderer-image. The limit of 46 MB below lies between
    // the two figures given there, with about 8 MB to spare above the expected one and 10 MB below
    // the one with an extra copy.
    const ProbeResult r = Probe(folder.path() / "flat.png", true);
    ASSERT_EQ(r.status, 0) << r.verdict;
    EXPECT_EQ(r.verdict, "accepted");
    EXPECT_EQ(r.width, 2048);
    // The library's bitmap and our one copy: about 38 MB under ASan; one more
    // copy anywhere on the way makes it about 56.
    EXPECT_LT(r.grown_kb, 46 * 1024);
}

}  // namespace

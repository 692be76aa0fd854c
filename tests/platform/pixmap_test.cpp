/*
 * Checks how a pixmap stores, converts, shares and hands over its pixels. Colours go in and come
 * out as 0xAARRGGBB numbers whatever the byte layout, so the tests compare those numbers and use
 * raw byte pointers just where layout or sharing matters. Several tests start from the same 2x2
 * picture, whose four pixels all differ, so a swapped row, column or channel shows up. Windows
 * share memory with their pixmap while copies do not, and the last test relies on that difference
 * when pixels pass to a renderer image.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/pixmap.h"
#include "platform/renderer.h"
#include "support/temp_folder.h"

namespace {

// 2x2: red, green / blue, half-transparent white.
Pixmap Fixture() {
    Pixmap p(2, 2);
    p.WritePixel(0, 0, 0xFFFF0000);
    p.WritePixel(1, 0, 0xFF00FF00);
    p.WritePixel(0, 1, 0xFF0000FF);
    p.WritePixel(1, 1, 0x80FFFFFF);
    return p;
}

}  // namespace

TEST(Pixmap, ArgbReadWriteMatchesByteOrderOfEachFormat) {
    struct Case {
        PixelFormat format;
        uint8_t bytes[4];
        uint32_t read_back;
    };
    const Case cases[] = {
        {PixelFormat::RGBA8, {0x11, 0x22, 0x33, 0x44}, 0x44112233},
        {PixelFormat::BGRA8, {0x33, 0x22, 0x11, 0x44}, 0x44112233},
        {PixelFormat::RGB8, {0x11, 0x22, 0x33, 0}, 0xFF112233},  // no alpha: reads opaque
    };
    // One value goes into each format: alpha 0x44, red 0x11, green 0x22, blue 0x33. RGB8 has three
    // bytes per pixel, so the byte loop ends before the filler 0 in its row.
    for (const Case& c : cases) {
        Pixmap p(1, 1, c.format);
        p.WritePixel(0, 0, 0x44112233);
        for (int i = 0; i < BytesPerPixel(c.format); ++i) EXPECT_EQ(p.PixelPtr()[i], c.bytes[i]);
        EXPECT_EQ(p.ReadPixel(0, 0), c.read_back);
    }
}

TEST(Pixmap, ConversionsKeepEveryPixel) {
    Pixmap src = Fixture();
    Pixmap bgra = src.Convert(PixelFormat::BGRA8);
    Pixmap back = bgra.Convert(PixelFormat::RGBA8);
    Pixmap rgb = src.Convert(PixelFormat::RGB8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(back.ReadPixel(x, y), src.ReadPixel(x, y));
            // RGB8 has no room for alpha, so the half-transparent 0x80FFFFFF comes back as
            // 0xFFFFFFFF.
            EXPECT_EQ(rgb.ReadPixel(x, y), src.ReadPixel(x, y) | 0xFF000000u);
        }
    EXPECT_EQ(bgra.PixelPtr(0, 0)[2], 0xFF) << "red is the third byte of BGRA";
}

TEST(Pixmap, WindowSharesPixelsAndIsClipped) {
    Pixmap p(4, 4);
    // Of the 5x5 asked for, two columns and two rows remain from (2, 2) in a 4x4 pixmap. Window
    // pixel (1, 1) is therefore pixel (3, 3) of the whole.
    Pixmap w = p.Window(2, 2, 5, 5);
    ASSERT_EQ(w.Width(), 2);
    ASSERT_EQ(w.Height(), 2);
    w.WritePixel(1, 1, 0xFF123456);
    EXPECT_EQ(p.ReadPixel(3, 3), 0xFF123456u);
    // Column 4 is one past the last, so clipping leaves nothing and the window is null.
    EXPECT_TRUE(p.Window(4, 0, 1, 1).IsNull());
    Pixmap copy = w.Copy();
    copy.WritePixel(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(p.ReadPixel(2, 2), 0u) << "a copy no longer shares";
}

TEST(Pixmap, ResizeFiltersLinearly) {
    Pixmap p(2, 1);
    p.WritePixel(0, 0, 0xFF000000);
    p.WritePixel(1, 0, 0xFFC8C8C8);  // 200
    Pixmap r = p.Resize(4, 1);
    // Sample centres at 0.25, 0.75, 1.25, 1.75 source pixels, clamped to the edge texels.
    const uint32_t expected[] = {0, 50, 150, 200};
    // Texel centres lie at 0.5 and 1.5. The sample at 0.75 is a quarter of the way between them,
    // giving 50, and the one at 1.25 three quarters, giving 150.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(r.ReadPixel(x, 0) & 0xFF, expected[x]) << x;
    // The single sample falls at 1.0, halfway between both texels: (0 + 200) / 2 = 100.
    EXPECT_EQ(p.Resize(1, 1).ReadPixel(0, 0) & 0xFF, 100u);
}

TEST(Pixmap, FlipPasteAndClear) {
    Pixmap p = Fixture();
    EXPECT_EQ(p.FlipY().ReadPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(p.FlipX().ReadPixel(0, 0), 0xFF00FF00u);
    Pixmap dst(3, 3);
    dst.Clear(0xFF010203);
    dst.Paste(p, 2, -1);  // only the bottom-left source pixel lands, at (2, 0)
    EXPECT_EQ(dst.ReadPixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(dst.ReadPixel(1, 0), 0xFF010203u);
}

TEST(Pixmap, PngRoundTripAndRejectsGarbage) {
    Pixmap src = Fixture();
    std::vector<uint8_t> png = src.EncodePNG();
    ASSERT_FALSE(png.empty());
    Pixmap back = Pixmap::LoadPNGMemory(png.data(), png.size());
    ASSERT_FALSE(back.IsNull());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(back.ReadPixel(x, y), src.ReadPixel(x, y));

    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The bytes lack the PNG signature. Unreadable data and a missing file both give a null pixmap
    // rather than an exception.
    EXPECT_TRUE(Pixmap::LoadMemory(junk, sizeof junk).IsNull());
    EXPECT_TRUE(Pixmap::Load("/nonexistent/file.png").IsNull());

    TempWorkingFolder folder("ve_pixmap");
    ASSERT_TRUE(folder.ok());
    const std::string path = (folder.path() / "saved.png").string();
    ASSERT_TRUE(src.SavePNG(path));
    Pixmap loaded = Pixmap::Load(path);
    ASSERT_FALSE(loaded.IsNull());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(loaded.ReadPixel(x, y), src.ReadPixel(x, y));
}

TEST(Pixmap, RendererImageTakesAHandedOverPixmapAndCopiesAKeptOne) {
    Pixmap kept = Fixture();
    auto copied = RendererImage::FromPixmap(kept);
    kept.WritePixel(0, 0, 0xFF123456);
    EXPECT_EQ(copied->Lock(0).ReadPixel(0, 0), 0xFFFF0000u) << "the caller's pixmap is not the image's";

    Pixmap handed = Fixture();
    // The address is taken before the move, since the moved-from pixmap can't be relied on to give
    // it afterwards.
    const uint8_t* pixels = handed.PixelPtr();
    auto taken = RendererImage::FromPixmap(std::move(handed));
    EXPECT_EQ(taken->Lock(0).PixelPtr(), pixels) << "taken without a copy";

    // A window shares its pixmap's pixels: it is copied even when handed over.
    Pixmap whole = Fixture();
    auto from_window = RendererImage::FromPixmap(whole.Window(1, 0, 1, 2));
    // The window starts at pixel (1, 0), so an image sharing its memory would return exactly this
    // address.
    EXPECT_NE(from_window->Lock(0).PixelPtr(), whole.PixelPtr(1, 0));
    EXPECT_EQ(from_window->Width(), 1);
}

#pragma once
// Encoding pictures for the animation export through the image library: PNG
// (32 bits), JPEG (24 bits, alpha dropped), TGA (32 bits, colour premultiplied
// by alpha) and animated GIF (24-bit pages quantised to 256 colours). Encoders
// return bytes; the caller writes them with WriteFileAtomic.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pixmap.h"

enum class ImageFileType { PNG, JPEG, TGA };

// The image library's JPEG flag for its best quality.
inline constexpr int kJpegQualitySuperb = 0x80;

// The encoded file, or empty when the picture is null or the library fails.
std::vector<uint8_t> EncodeImageFile(const Pixmap& pixmap, ImageFileType type, int flags = 0);

// The longest delay a GIF page can hold, in hundredths of a second.
inline constexpr int kMaxGifDelay = 65535;

// An animated GIF built page by page. No loop count is set.
class AnimatedGifWriter {
public:
    AnimatedGifWriter();
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // False when the page could not be converted or kept. The page shows for
    // `delay` hundredths of a second, 0 to kMaxGifDelay.
    bool AddPage(const Pixmap& pixmap, int delay);
    int Pages() const;
    // The whole file; empty when there are no pages or the library fails.
    std::vector<uint8_t> Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

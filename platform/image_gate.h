#pragma once
// The one way in for pictures from outside the program. The format comes from
// the content and must be on the allow-list; our own code reads the header, and
// a picture too large to use is refused before any pixel is decoded. The image
// library's other readers (XPM and the like) crash or allocate gigabytes on
// hostile files, so nothing reaches them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pixmap.h"

enum class ImageFormat { Unknown, BMP, JPEG, PNG, TGA };

// Which formats a caller takes: pictures stored inside libraries and ".vpa"
// files are PNG by definition.
enum class ImageFormats { Allowed, PNGOnly };

enum class ImageVerdict {
    Accepted,
    Unreadable,    // no such plain file, empty, or larger than kMaxImageFileBytes
    NotAllowed,    // a format that is not on the allow-list (or not the one asked for)
    BadHeader,     // the header is malformed or describes something we do not decode
    TooLarge,      // a side, the pixel count or the decoding work is above the limits
    DecodeFailed,  // the header was sound but the pixels could not be decoded
};

struct ImageHeader {
    ImageVerdict verdict = ImageVerdict::Unreadable;
    ImageFormat format = ImageFormat::Unknown;
    int width = 0, height = 0;
};

// One allowed format, with the image library's own description and extensions
// (the first is the usual one), so that file dialogs can be built from it.
struct AllowedImageFormat {
    ImageFormat format;
    std::string description;
    std::vector<std::string> extensions;
};
// In the image library's format order.
std::span<const AllowedImageFormat> AllowedImageFormats();

// Limits. A side above the largest texture (16384, or the OpenGL driver's
// limit once a context has been seen) or a pixel count above the fixed cap is
// refused; one decoded copy of the largest picture is 64 MB.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;
// The largest encoded picture read: an uncompressed one at the pixel cap, with room.
inline constexpr size_t kMaxImageFileBytes = size_t(kMaxImagePixels) * 4 + (size_t(16) << 20);
// Every scan of a progressive JPEG is another pass over the whole picture;
// real files have a few dozen at most.
inline constexpr int kMaxJPEGScans = 500;

struct ImageLimits {
    int max_side = kMaxImageSide;
    int64_t max_pixels = kMaxImagePixels;
};
ImageLimits CurrentImageLimits();
// For tests and fuzzing harnesses only; the editor keeps the defaults.
void SetImageLimits(const ImageLimits& limits);
// The driver's largest texture: sides above it are refused from now on. It
// only ever lowers the limit; values below 1 are ignored.
void SetTextureSizeLimit(int driver_max);
void ResetImageLimits();

// Reads the header only.
ImageHeader CheckImage(std::span<const uint8_t> bytes, ImageFormats formats = ImageFormats::Allowed);
// Decodes into one RGBA pixmap (the only full-size copy made); null when refused.
Pixmap DecodeImage(std::span<const uint8_t> bytes, ImageFormats formats = ImageFormats::Allowed,
                   ImageVerdict* verdict = nullptr);
// Reads a plain file or an embedded resource ("incbin::resources\NAME") and decodes it.
Pixmap DecodeImageFile(const std::string& path, ImageFormats formats = ImageFormats::Allowed,
                       ImageVerdict* verdict = nullptr);

// What the gate hands to the image library, where it is not the file itself.
// A JPEG without its metadata segments. A TGA uncompressed, exactly as long as
// its header says (cut short: filled with black), without id, footer or
// extension area: the library's reader runs past its buffers on compressed
// or short data. Both are empty when the header is refused.
std::vector<uint8_t> JPEGForDecoder(std::span<const uint8_t> bytes);
std::vector<uint8_t> TGAForDecoder(std::span<const uint8_t> bytes);

const char* ImageVerdictName(ImageVerdict verdict);

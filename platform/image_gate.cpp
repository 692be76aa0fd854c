/*
 * Pictures from outside pass through two stages here: a header check on the raw bytes, then
 * decoding by FreeImage for accepted headers. CheckImage picks a checker by content, and each
 * checker validates its fields and hands the sides to Sized, which applies the shared limits.
 * DecodeImage runs that check first, then DecodeChecked rebuilds JPEG and TGA input, loads it with
 * the format already decided and converts the bitmap row by row to RGBA. The limits are one
 * process-wide object, so a change affects later checks of all formats. The checkers index the
 * bytes directly, so each length test must stay ahead of the reads it covers.
 */
#include "platform/image_gate.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>

#include "platform/resources.h"

namespace {

// Hands out a reference to the single mutable copy. It is built on first use, so the order of
// static initialisation does not matter.
ImageLimits& Limits() {
    static ImageLimits limits;
    return limits;
}

// These readers assemble values by shifting, so they work at any alignment and on any host byte
// order: bytes 34 12 give 0x1234 here and 0x3412 in Be16. They do no bounds check; the caller must
// have tested the length.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened before the shift; a plain int shifted by 24 could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }

// Width and height stay 0 in a refusal, so sides can be used only with an accepted header.
ImageHeader Refused(ImageVerdict verdict, ImageFormat format = ImageFormat::Unknown) {
    ImageHeader h;
    h.verdict = verdict;
    h.format = format;
    return h;
}

// Sides come in as 64-bit so that no header value can wrap before the test.
ImageHeader Sized(ImageFormat format, int64_t width, int64_t height) {
    // Zero and negative sides count as malformed, not as too large.
    if (width < 1 || height < 1) return Refused(ImageVerdict::BadHeader, format);
    const ImageLimits& limits = Limits();
    // The sides are tested before the product, which therefore stays far inside 64 bits. By
    // default 16384 x 1024 is exactly the 16777216-pixel cap and passes, while 16384 x 1025 is
    // refused although both sides are allowed.
    if (width > limits.max_side || height > limits.max_side || width * height > limits.max_pixels)
        return Refused(ImageVerdict::TooLarge, format);
    ImageHeader h;
    h.verdict = ImageVerdict::Accepted;
    h.format = format;
    // The casts lose nothing, because both sides are now at most max_side, itself an int.
    h.width = int(width);
    h.height = int(height);
    return h;
}

// --- PNG: the IHDR chunk must come first -------------------------------------

constexpr uint8_t kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool LooksLikePNG(std::span<const uint8_t> b) {
    return b.size() >= 8 && std::memcmp(b.data(), kPNGSignature, 8) == 0;
}

ImageHeader CheckPNG(std::span<const uint8_t> b) {
    const ImageFormat f = ImageFormat::PNG;
    // 33 bytes are the signature (8), chunk length (4), chunk type (4), IHDR data (13) and
    // checksum (4). This test covers the fixed offsets read below; the checksum value is not
    // compared.
    if (b.size() < 33 || Be32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return Refused(ImageVerdict::BadHeader, f);
    // The sides stay unsigned until Sized widens them, so 0xFFFFFFFF arrives as 4294967295 and is
    // too large instead of becoming -1.
    const uint32_t width = Be32(&b[16]), height = Be32(&b[20]);
    const int depth = b[24], colour = b[25];
    bool depth_ok = false;
    // PNG ties the bit depth to the colour type: 0 is grey, 3 palette, 2 RGB, 4 grey with alpha
    // and 6 RGBA. A 16-bit palette picture, for example, is refused.
    switch (colour) {
        case 0: depth_ok = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
        case 3: depth_ok = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
        case 2: case 4: case 6: depth_ok = depth == 8 || depth == 16; break;
        default: break;
    }
    // Bytes 26 and 27 are the compression and filter methods, for which PNG defines only 0. Byte
    // 28 is the interlace method, 0 or 1.
    if (!depth_ok || b[26] != 0 || b[27] != 0 || b[28] > 1) return Refused(ImageVerdict::BadHeader, f);
    return Sized(f, width, height);
}

// --- JPEG: markers up to the frame header, then every scan is counted ---------

bool LooksLikeJPEG(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// C4, C8 and CC lie inside the frame range but are not frame headers: C4 defines Huffman tables,
// C8 is reserved and CC sets arithmetic conditioning.
bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The markers that carry metadata only (EXIF and XMP, ICC profiles, IPTC,
// comments). The image library's EXIF parser reads past its buffers on crafted
// blocks, and the pixels never need them.
bool IsMetadataMarker(uint8_t m) { return m == 0xE1 || m == 0xE2 || m == 0xED || m == 0xFE; }

// Walks the marker segments; calls keep(offset, length) for every byte range to
// hand on to the decoder (everything but the metadata segments).
template <typename Keep>
ImageHeader WalkJPEG(std::span<const uint8_t> b, Keep&& keep) {
    const ImageFormat f = ImageFormat::JPEG;
    // The result starts as a refusal and is replaced when a frame header is parsed.
    ImageHeader frame = Refused(ImageVerdict::BadHeader, f);
    bool have_frame = false;
    int scans = 0;
    // The walk starts behind the two-byte start-of-image marker, so the caller must have checked
    // LooksLikeJPEG first.
    size_t pos = 2;
    keep(0, 2);
    while (pos < b.size()) {
        // Remembered before the fill bytes are skipped, so that a kept range includes them and its
        // marker.
        const size_t start = pos;
        if (b[pos] != 0xFF) return Refused(ImageVerdict::BadHeader, f);
        while (pos < b.size() && b[pos] == 0xFF) ++pos;  // fill bytes
        // Trailing FF bytes without a marker code end the walk without an error; the frame seen so
        // far decides the verdict.
        if (pos >= b.size()) break;
        const uint8_t m = b[pos++];
        // Bytes after the end marker are neither examined nor handed on.
        if (m == 0xD9) {  // end of image
            keep(start, pos - start);
            break;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // no length
            keep(start, pos - start);
            continue;
        }
        // A second start-of-image is refused, and both length bytes must exist before they are
        // read.
        if (m == 0xD8 || pos + 2 > b.size()) return Refused(ImageVerdict::BadHeader, f);
        // The length counts its own two bytes but not the marker. A value below 2 is therefore
        // impossible, and the payload at seg has len - 2 bytes.
        const size_t len = Be16(&b[pos]);
        if (len < 2 || pos + len > b.size()) return Refused(ImageVerdict::BadHeader, f);
        const uint8_t* seg = &b[pos + 2];
        if (IsFrameMarker(m)) {
            // Baseline, extended and progressive, Huffman or arithmetic: what the decoder reads.
            const bool supported = m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC9 || m == 0xCA;
            // A second frame would make the checked size ambiguous. The minimum of 8 guarantees
            // seg[0] to seg[5], which are read next.
            if (have_frame || !supported || len < 8) return Refused(ImageVerdict::BadHeader, f);
            const int precision = seg[0], components = seg[5];
            // The exact length keeps the component loop inside the segment: 8 fixed bytes plus 3
            // per component, so a three-component frame must have length 17.
            if (precision != 8 || (components != 1 && components != 3 && components != 4) ||
                len != size_t(8 + 3 * components))
                return Refused(ImageVerdict::BadHeader, f);
            for (int c = 0; c < components; ++c) {
                // One byte holds both sampling factors, horizontal in the high half: 0x21 means 2
                // across and 1 down.
                const int h = seg[6 + 3 * c + 1] >> 4, v = seg[6 + 3 * c + 1] & 15;
                if (h < 1 || h > 4 || v < 1 || v > 4) return Refused(ImageVerdict::BadHeader, f);
            }
            // JPEG stores the height before the width. A height of 0, which the format lets a
            // later marker supply, is refused by Sized.
            frame = Sized(f, Be16(&seg[3]), Be16(&seg[1]));
            // An oversized picture ends the walk here, before its scans are searched.
            if (frame.verdict != ImageVerdict::Accepted) return frame;
            have_frame = true;
        }
        // Dropping a metadata segment means not reporting its range; pos still moves past it
        // below.
        if (!IsMetadataMarker(m)) keep(start, pos + len - start);
        pos += len;
        if (m != 0xDA) continue;
        // Start of scan: the entropy-coded data runs to the next marker that
        // is neither a stuffed zero nor a restart.
        if (!have_frame) return Refused(ImageVerdict::BadHeader, f);
        // The 500th scan passes and the 501st is refused. The format is fine, but the decoding
        // work would be too large.
        if (++scans > kMaxJPEGScans) return Refused(ImageVerdict::TooLarge, f);
        const size_t data = pos;
        // Jumps from one FF to the next with memchr instead of testing each byte. When a real
        // marker is found, pos is left on its first FF, where the outer loop resumes.
        while (pos < b.size()) {
            const uint8_t* ff = static_cast<const uint8_t*>(std::memchr(&b[pos], 0xFF, b.size() - pos));
            // No further FF means the file stops inside the scan. The rest is kept as data, and a
            // cut-short picture is still accepted.
            if (!ff) {
                pos = b.size();
                break;
            }
            pos = size_t(ff - b.data());
            size_t next = pos + 1;
            while (next < b.size() && b[next] == 0xFF) ++next;
            if (next >= b.size()) {
                pos = b.size();
                break;
            }
            // FF 00 stands for a data byte FF, and D0 to D7 are restart markers inside the scan.
            // Both belong to the data, so the search goes on behind them.
            if (b[next] == 0x00 || (b[next] >= 0xD0 && b[next] <= 0xD7)) {
                pos = next + 1;
                continue;
            }
            break;  // a marker starts at pos
        }
        keep(data, pos - data);
    }
    // Neither a scan nor an end marker is required for acceptance, but a frame header is.
    return have_frame ? frame : Refused(ImageVerdict::BadHeader, f);
}

ImageHeader CheckJPEG(std::span<const uint8_t> b) {
    // Same walk as JPEGForDecoder with the ranges ignored, so checking and stripping cannot
    // disagree about the structure.
    return WalkJPEG(b, [](size_t, size_t) {});
}

// --- BMP -----------------------------------------------------------------------

bool LooksLikeBMP(std::span<const uint8_t> b) { return b.size() >= 2 && b[0] == 'B' && b[1] == 'M'; }

ImageHeader CheckBMP(std::span<const uint8_t> b) {
    const ImageFormat f = ImageFormat::BMP;
    // 14 bytes of file header plus the shortest information header, 12 bytes. That covers the
    // fields of the oldest form; longer forms are tested again once their size is known.
    if (b.size() < 14 + 12) return Refused(ImageVerdict::BadHeader, f);
    // The information header's own size tells which layout follows; unlisted sizes are refused.
    const uint32_t info = Le32(&b[14]);
    int64_t width = 0, height = 0;
    int bits = 0;
    uint32_t compression = 0;
    if (info == 12) {  // the oldest form: 16-bit sides, no compression
        width = Le16(&b[18]);
        height = Le16(&b[20]);
        bits = Le16(&b[24]);
    } else if (info == 40 || info == 52 || info == 56 || info == 64 || info == 108 || info == 124) {
        if (b.size() < 14 + size_t(info)) return Refused(ImageVerdict::BadHeader, f);
        // The sides are signed 32-bit values here. A negative width stays negative and is refused
        // by Sized.
        width = int32_t(Le32(&b[18]));
        height = int32_t(Le32(&b[22]));
        bits = Le16(&b[28]);
        compression = Le32(&b[30]);
        // Colour masks follow the shortest header; the decoder would take
        // whatever its memory held for missing ones.
        if (compression == 3 && info == 40 && b.size() < 14 + 40 + 12) return Refused(ImageVerdict::BadHeader, f);
        // Negated in 64 bits, so even -2147483648 becomes 2147483648 without overflow and is then
        // too large.
        height = height < 0 ? -height : height;  // negative: rows stored top first
    } else {
        return Refused(ImageVerdict::BadHeader, f);
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Refused(ImageVerdict::BadHeader, f);
    // 0 is uncompressed, 1 and 2 are run-length forms tied to 8 and 4 bits, and 3 means colour
    // masks for 16 or 32 bits. The 64-byte OS/2 header gives 3 another meaning, so it is excluded
    // there.
    const bool compression_ok = compression == 0 || (compression == 1 && bits == 8) ||
                                (compression == 2 && bits == 4) ||
                                (compression == 3 && info != 64 && (bits == 16 || bits == 32));
    if (!compression_ok) return Refused(ImageVerdict::BadHeader, f);
    return Sized(f, width, height);
}

// --- TGA: no signature, so the header itself must be sound ---------------------

struct TGALayout {
    // The _at members are offsets from the start of the file; map_bytes is the whole colour map
    // and pixel_bytes the size of one pixel.
    size_t map_at = 0, map_bytes = 0, pixels_at = 0, pixel_bytes = 0;
};

// Where the parts of a TGA that passed CheckTGA lie.
TGALayout LayoutTGA(std::span<const uint8_t> b) {
    TGALayout t;
    // The optional id text, whose length is byte 0, lies between the 18-byte header and the colour
    // map.
    t.map_at = 18 + size_t(b[0]);
    // Entry sizes round up to whole bytes, so 15 bits take 2. A map of 256 entries at 24 bits
    // takes 768 bytes.
    t.map_bytes = b[1] == 1 ? size_t(Le16(&b[5])) * size_t((b[7] + 7) / 8) : 0;
    t.pixels_at = t.map_at + t.map_bytes;
    t.pixel_bytes = size_t((b[16] + 7) / 8);
    return t;
}

ImageHeader CheckTGA(std::span<const uint8_t> b) {
    const ImageFormat f = ImageFormat::TGA;
    // Too short for a header means not a TGA at all, hence NotAllowed with no format named.
    if (b.size() < 18) return Refused(ImageVerdict::NotAllowed);
    const int map_type = b[1], type = b[2];
    const int map_length = Le16(&b[5]), map_bits = b[7];
    const int width = Le16(&b[12]), height = Le16(&b[14]), depth = b[16], descriptor = b[17];
    const bool map_bits_ok = map_bits == 15 || map_bits == 16 || map_bits == 24 || map_bits == 32;
    bool ok = false;
    // A run-length type is its plain type plus 8, so both forms share the same conditions.
    switch (type) {
        case 1: case 9:  // colour-mapped
            ok = map_type == 1 && depth == 8 && map_bits_ok && map_length >= 1;
            break;
        case 2: case 10:  // true colour; a colour map, if present, is skipped
            ok = (depth == 15 || depth == 16 || depth == 24 || depth == 32) &&
                 (map_type == 0 || (map_type == 1 && map_bits_ok));
            break;
        case 3: case 11:  // greyscale
            ok = map_type == 0 && depth == 8;
            break;
        default: break;
    }
    // Without a signature, a file that fails these tests is simply not a TGA.
    if (!ok || (descriptor & 0xC0) != 0) return Refused(ImageVerdict::NotAllowed);
    // The id and colour map must lie inside the file, because TGAForDecoder copies the map without
    // another test. Missing pixel data is not refused here; that function fills it in.
    if (b.size() < LayoutTGA(b).pixels_at) return Refused(ImageVerdict::BadHeader, f);
    return Sized(f, width, height);
}

FREE_IMAGE_FORMAT LibraryFormat(ImageFormat f) {
    switch (f) {
        case ImageFormat::BMP: return FIF_BMP;
        case ImageFormat::JPEG: return FIF_JPEG;
        case ImageFormat::PNG: return FIF_PNG;
        case ImageFormat::TGA: return FIF_TARGA;
        case ImageFormat::Unknown: break;
    }
    return FIF_UNKNOWN;
}

// --- decoding: one pass from the library's bitmap into our RGBA pixmap ----------

void SwapRedBlue(uint8_t* row, int width) {
    if (FI_RGBA_RED == 0) return;  // big-endian builds already hold RGBA
    for (int x = 0; x < width; ++x) std::swap(row[x * 4 + 0], row[x * 4 + 2]);
}

// Writes width * 4 bytes of RGBA to out, or returns false for a bitmap type or depth it does not
// handle. The caller then drops the whole picture.
bool ConvertRow(FIBITMAP* dib, BYTE* src, uint8_t* out, int width) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    if (type == FIT_UINT16 || type == FIT_RGB16 || type == FIT_RGBA16) {
        // 16 bits per channel: keep the high byte.
        const auto* s = reinterpret_cast<const uint16_t*>(src);
        // The number of samples per pixel. A grey picture has one, which is repeated into red,
        // green and blue.
        const int n = type == FIT_UINT16 ? 1 : type == FIT_RGB16 ? 3 : 4;
        for (int x = 0; x < width; ++x, s += n) {
            uint8_t* o = out + x * 4;
            o[0] = uint8_t(s[0] >> 8);
            o[1] = uint8_t(s[n == 1 ? 0 : 1] >> 8);
            o[2] = uint8_t(s[n == 1 ? 0 : 2] >> 8);
            o[3] = n == 4 ? uint8_t(s[3] >> 8) : 255;
        }
        // Returns without SwapRedBlue, because FreeImage stores these 16-bit types red first.
        return true;
    }
    if (type != FIT_BITMAP) return false;
    RGBQUAD* palette = FreeImage_GetPalette(dib);
    BYTE* table = FreeImage_GetTransparencyTable(dib);
    // 0 selects the plain converters, which make palette pixels opaque. The value is used only for
    // the depths with a palette.
    const int transparent = FreeImage_IsTransparent(dib) ? int(FreeImage_GetTransparencyCount(dib)) : 0;
    switch (FreeImage_GetBPP(dib)) {
        case 1:
            // The converter looks colours up in the palette, so a bitmap without one is refused
            // first.
            if (!palette) return false;
            if (transparent) FreeImage_ConvertLine1To32MapTransparency(out, src, width, palette, table, transparent);
            else FreeImage_ConvertLine1To32(out, src, width, palette);
            break;
        case 4:
            if (!palette) return false;
            if (transparent) FreeImage_ConvertLine4To32MapTransparency(out, src, width, palette, table, transparent);
            else FreeImage_ConvertLine4To32(out, src, width, palette);
            break;
        case 8:
            if (!palette) return false;
            if (transparent) FreeImage_ConvertLine8To32MapTransparency(out, src, width, palette, table, transparent);
            else FreeImage_ConvertLine8To32(out, src, width, palette);
            break;
        case 16:
            // Two 16-bit layouts exist. Only a full match of all three masks selects 5-6-5;
            // anything else is read as 5-5-5.
            if (FreeImage_GetRedMask(dib) == FI16_565_RED_MASK && FreeImage_GetGreenMask(dib) == FI16_565_GREEN_MASK &&
                FreeImage_GetBlueMask(dib) == FI16_565_BLUE_MASK)
                FreeImage_ConvertLine16To32_565(out, src, width);
            else
                FreeImage_ConvertLine16To32_555(out, src, width);
            break;
        case 24: FreeImage_ConvertLine24To32(out, src, width); break;
        case 32: std::memcpy(out, src, size_t(width) * 4); break;
        default: return false;
    }
    // FreeImage keeps its 8-bit channels blue first on little-endian machines, and the line
    // converters write that order too.
    SwapRedBlue(out, width);
    return true;
}

// Returns a null pixmap on any failure. The bitmap still belongs to the caller, which unloads it.
Pixmap FromBitmap(FIBITMAP* dib, const ImageHeader& header) {
    if (!dib) return {};
    const int w = int(FreeImage_GetWidth(dib)), h = int(FreeImage_GetHeight(dib));
    // The decoder must produce what the header promised and nothing larger.
    if (w != header.width || h != header.height || !FreeImage_HasPixels(dib)) return {};
    Pixmap out(w, h, PixelFormat::RGBA8);
    if (out.IsNull()) return {};
    for (int y = 0; y < h; ++y) {
        // Scan line 0 is the bottom row.
        if (!ConvertRow(dib, FreeImage_GetScanLine(dib, h - 1 - y), out.PixelPtr(0, y), w)) return {};
    }
    return out;
}

// Expects a header that CheckImage accepted for these same bytes; it does not test the verdict
// again.
Pixmap DecodeChecked(std::span<const uint8_t> bytes, const ImageHeader& header) {
    // Declared out here because bytes may be pointed at it and FreeImage's memory stream reads the
    // buffer in place. It must live until the stream is closed.
    std::vector<uint8_t> stripped;
    if (header.format == ImageFormat::JPEG) {
        stripped = JPEGForDecoder(bytes);
        bytes = stripped;
    } else if (header.format == ImageFormat::TGA) {
        stripped = TGAForDecoder(bytes);
        bytes = stripped;
    }
    // The stream length is a 32-bit DWORD, so larger sizes are refused before the cast could
    // shorten them.
    if (bytes.size() > 0x7FFFFFFF) return {};
    FIMEMORY* mem = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()));
    if (!mem) return {};
    // Passing the format found by our check keeps FreeImage from choosing a different reader.
    FIBITMAP* dib = FreeImage_LoadFromMemory(LibraryFormat(header.format), mem, 0);
    // Copies the pixels out, so it has to run before the bitmap is unloaded.
    Pixmap out = FromBitmap(dib, header);
    if (dib) FreeImage_Unload(dib);
    FreeImage_CloseMemory(mem);
    return out;
}

}  // namespace

std::span<const AllowedImageFormat> AllowedImageFormats() {
    // Built once and kept for the life of the process, so the returned span stays valid.
    static const std::vector<AllowedImageFormat> formats = [] {
        std::vector<AllowedImageFormat> out;
        // The image library's order: BMP, JPEG, PNG, TARGA.
        for (ImageFormat f : {ImageFormat::BMP, ImageFormat::JPEG, ImageFormat::PNG, ImageFormat::TGA}) {
            const FREE_IMAGE_FORMAT fif = LibraryFormat(f);
            AllowedImageFormat a{f, FreeImage_GetFIFDescription(fif), {}};
            std::string list = FreeImage_GetFIFExtensionList(fif);
            // Splits the comma-separated list: "jpg,jif" gives "jpg" and "jif". Empty pieces are
            // skipped. After the last piece start becomes size + 1, which ends the loop.
            for (size_t start = 0; start <= list.size();) {
                size_t comma = list.find(',', start);
                if (comma == std::string::npos) comma = list.size();
                if (comma > start) a.extensions.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
            out.push_back(std::move(a));
        }
        return out;
    }();
    return formats;
}

std::vector<uint8_t> JPEGForDecoder(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    if (!LooksLikeJPEG(bytes)) return out;
    // The kept ranges do not overlap, so the output cannot outgrow the input and one allocation is
    // enough.
    out.reserve(bytes.size());
    const ImageHeader h = WalkJPEG(bytes, [&](size_t at, size_t n) { out.insert(out.end(), &bytes[at], &bytes[at] + n); });
    // Ranges were appended while the walk was still checking, so a late refusal leaves a partial
    // copy that must be dropped.
    if (h.verdict != ImageVerdict::Accepted) out.clear();
    return out;
}

std::vector<uint8_t> TGAForDecoder(std::span<const uint8_t> bytes) {
    const ImageHeader h = CheckTGA(bytes);
    if (h.verdict != ImageVerdict::Accepted) return {};
    const TGALayout t = LayoutTGA(bytes);
    // The accepted sides bound this product: by default at most 16777216 pixels of 4 bytes,
    // 67108864 bytes.
    const size_t total = size_t(h.width) * size_t(h.height) * t.pixel_bytes;
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + 18);
    out.reserve(18 + t.map_bytes + total);
    out[0] = 0;                   // no image id
    // Clears the run-length bit: 9, 10 and 11 become 1, 2 and 3, while plain types stay as they
    // are.
    out[2] = uint8_t(bytes[2] & 7);  // the uncompressed form of the same type
    out.insert(out.end(), bytes.begin() + ptrdiff_t(t.map_at), bytes.begin() + ptrdiff_t(t.pixels_at));
    const std::span<const uint8_t> data = bytes.subspan(std::min(t.pixels_at, bytes.size()));
    // The exact output length: header, colour map and full picture. The packet loop and the final
    // fill both work towards it.
    const size_t end = out.size() + total;
    // Plain data is copied up to the picture's size, which leaves out any footer behind it.
    if (bytes[2] < 8) {
        out.insert(out.end(), data.begin(), data.begin() + ptrdiff_t(std::min(total, data.size())));
    } else {
        // Packets: a count byte, then one pixel repeated (top bit set) or that
        // many pixels. What runs past the picture is dropped.
        size_t pos = 0;
        while (out.size() < end && pos < data.size()) {
            const uint8_t packet = data[pos++];
            // The low seven bits hold the count minus one: packet 0x83 with 3-byte pixels gives 4
            // pixels, 12 bytes. The clamp to the remaining room still leaves whole pixels, because
            // the picture size is a multiple of pixel_bytes.
            const size_t n = std::min(size_t((packet & 0x7F) + 1) * t.pixel_bytes, end - out.size());
            if (packet & 0x80) {
                // The pixel to repeat is incomplete, so unpacking stops and the fill below
                // completes the picture.
                if (pos + t.pixel_bytes > data.size()) break;
                for (size_t i = 0; i < n; i += t.pixel_bytes)
                    out.insert(out.end(), data.begin() + ptrdiff_t(pos), data.begin() + ptrdiff_t(pos + t.pixel_bytes));
                pos += t.pixel_bytes;
            } else {
                // A raw packet may promise more than the file holds; what is there is used. pos is
                // at most data.size(), so the subtraction cannot wrap.
                const size_t copy = std::min(n, data.size() - pos);
                out.insert(out.end(), data.begin() + ptrdiff_t(pos), data.begin() + ptrdiff_t(pos + copy));
                pos += copy;
            }
        }
    }
    out.resize(end, 0);  // a picture cut short ends in black
    return out;
}

ImageLimits CurrentImageLimits() { return Limits(); }
void SetImageLimits(const ImageLimits& limits) { Limits() = limits; }
void SetTextureSizeLimit(int driver_max) {
    // After a driver maximum of 8192, a later call with 16384 leaves 8192 in place.
    if (driver_max >= 1) Limits().max_side = std::min(driver_max, Limits().max_side);
}
// Also discards a limit set by SetTextureSizeLimit, so sides up to kMaxImageSide pass again until
// it is called anew.
void ResetImageLimits() { Limits() = ImageLimits{}; }

// The order matters. PNG is tested first so that PNGOnly can reject everything else at once. TGA
// comes last because it has no signature: unrecognised content ends there and normally returns as
// NotAllowed.
ImageHeader CheckImage(std::span<const uint8_t> bytes, ImageFormats formats) {
    if (bytes.empty()) return Refused(ImageVerdict::Unreadable);
    if (LooksLikePNG(bytes)) return CheckPNG(bytes);
    if (formats == ImageFormats::PNGOnly) return Refused(ImageVerdict::NotAllowed);
    if (LooksLikeJPEG(bytes)) return CheckJPEG(bytes);
    if (LooksLikeBMP(bytes)) return CheckBMP(bytes);
    return CheckTGA(bytes);
}

Pixmap DecodeImage(std::span<const uint8_t> bytes, ImageFormats formats, ImageVerdict* verdict) {
    const ImageHeader header = CheckImage(bytes, formats);
    Pixmap out;
    if (header.verdict == ImageVerdict::Accepted) out = DecodeChecked(bytes, header);
    // A refused header keeps its own reason; DecodeFailed is reported only when the header was
    // accepted but no pixmap came out.
    if (verdict) {
        *verdict = header.verdict != ImageVerdict::Accepted ? header.verdict
                   : out.IsNull()                           ? ImageVerdict::DecodeFailed
                                                            : ImageVerdict::Accepted;
    }
    return out;
}

Pixmap DecodeImageFile(const std::string& path, ImageFormats formats, ImageVerdict* verdict) {
    std::vector<uint8_t> bytes;
    // A path that cannot be read is reported here. An empty file that does read gets the same
    // verdict from CheckImage.
    if (path.empty() || !ReadFileBytes(path, bytes, kMaxImageFileBytes)) {
        if (verdict) *verdict = ImageVerdict::Unreadable;
        return {};
    }
    return DecodeImage(bytes, formats, verdict);
}

const char* ImageVerdictName(ImageVerdict verdict) {
    // There is no default case, so compilers can warn about an enumerator without a name; the "?"
    // below covers values outside the enum.
    switch (verdict) {
        case ImageVerdict::Accepted: return "accepted";
        case ImageVerdict::Unreadable: return "unreadable";
        case ImageVerdict::NotAllowed: return "not allowed";
        case ImageVerdict::BadHeader: return "bad header";
        case ImageVerdict::TooLarge: return "too large";
        case ImageVerdict::DecodeFailed: return "decode failed";
    }
    return "?";
}

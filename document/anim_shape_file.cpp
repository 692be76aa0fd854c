/*
 * Writes and reads one animated shape as a 16-byte header followed by its PNG sheet. Both
 * directions use the same little-endian helpers and the same field order, so a change on one side
 * needs its match on the other. Loading checks the header numbers before it decodes the picture.
 */
#include "document/anim_shape_file.h"

#include <cstdint>
#include <vector>

#include "document/editor_shapes.h"
#include "document/library_files.h"
#include "platform/files.h"
#include "platform/image_gate.h"
#include "platform/resources.h"

namespace {

// Lowest byte first, whatever the machine's own byte order: 300 is written as 2C 01 00 00.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

int32_t GetInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

bool SaveAnimationShapeFile(const std::string& path, const Pixmap& pixmap, int framewidth, int frameheight,
                            int framecount) {
    const std::vector<uint8_t> png = PixmapToPngBank(pixmap);
    // The length goes into a signed 32-bit field, and the loader refuses a length below 1.
    if (png.empty() || png.size() > size_t(INT32_MAX)) return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(kVpaHeaderBytes + png.size());
    PutInt32(bytes, framewidth);
    PutInt32(bytes, frameheight);
    PutInt32(bytes, framecount);
    PutInt32(bytes, int32_t(png.size()));
    bytes.insert(bytes.end(), png.begin(), png.end());
    return WriteFileAtomic(path, bytes.data(), bytes.size());
}

TAnimImagePtr LoadAnimationShapeFile(const std::string& path, const std::string& importoption) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, kVpaHeaderBytes + kMaxImageFileBytes) || bytes.size() < kVpaHeaderBytes)
        return nullptr;
    const int32_t fw = GetInt32(&bytes[0]), fh = GetInt32(&bytes[4]), count = GetInt32(&bytes[8]),
                  n = GetInt32(&bytes[12]);
    // The subtraction cannot wrap, because files shorter than the header returned above. In a
    // 116-byte file n may be 1 to 100; bytes after the PNG are ignored.
    if (fw < 1 || fh < 1 || count < 1 || n < 1 || size_t(n) > bytes.size() - kVpaHeaderBytes) return nullptr;
    const std::span<const uint8_t> png(bytes.data() + kVpaHeaderBytes, size_t(n));
    const Pixmap sheet = DecodeImage(png, ImageFormats::PNGOnly);
    if (sheet.IsNull()) return nullptr;
    return LoadEditorShape(sheet, float(fw), float(fh), count, 1, importoption);
}

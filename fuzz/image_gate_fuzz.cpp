// Every picture from outside passes the image gate: its header checks, the
// JPEG rewrite and, behind them, the image library's readers for the allowed
// formats. Whatever the input, nothing may crash, and what comes out must be
// what the header promised, within the limits.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/image_gate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Decoding a picture at the full cap takes a while under the sanitizers;
    // a smaller area keeps the runs fast and reaches the same code.
    static const bool limited = (SetImageLimits({kMaxImageSide, int64_t(1) << 20}), true);
    (void)limited;

    const std::span<const uint8_t> bytes(data, size);
    const ImageHeader header = CheckImage(bytes);
    ImageVerdict verdict = ImageVerdict::Unreadable;
    const Pixmap pixmap = DecodeImage(bytes, ImageFormats::Allowed, &verdict);
    if (!pixmap.IsNull()) {
        const ImageLimits limits = CurrentImageLimits();
        if (header.verdict != ImageVerdict::Accepted || verdict != ImageVerdict::Accepted ||
            pixmap.Width() != header.width || pixmap.Height() != header.height || pixmap.Width() > limits.max_side ||
            pixmap.Height() > limits.max_side || int64_t(pixmap.Width()) * pixmap.Height() > limits.max_pixels)
            std::abort();
    } else if (verdict == ImageVerdict::Accepted) {
        std::abort();
    }
    // Pictures stored in libraries: PNG or nothing.
    const ImageHeader png = CheckImage(bytes, ImageFormats::PNGOnly);
    if (png.verdict == ImageVerdict::Accepted && png.format != ImageFormat::PNG) std::abort();
    return 0;
}

// ".vpa" animation-shape files. Nothing may crash, and a shape read has at
// least one frame of at least one pixel that fits its sheet.
#include <cstdlib>

#include "document/anim_shape_file.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetReaderLimits(), true);
    (void)ready;
    TAnimImagePtr shape = LoadAnimationShapeFile(InputAsFile(data, size), "FULLCOLOUR");
    if (!shape) return 0;
    if (shape->frames < 1 || shape->width < 1 || shape->height < 1 || !shape->Image ||
        double(shape->width) * shape->height * shape->frames > double(shape->Image->Width()) * shape->Image->Height())
        std::abort();
    return 0;
}

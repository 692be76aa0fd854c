/*
 * Keeps the process's error image in one function-local static, built by whichever accessor runs
 * first.
 */
#include "engine/error_image.h"

#include <utility>

namespace {
TAnimImagePtr& Slot() {
    static TAnimImagePtr image;
    return image;
}
}  // namespace

const TAnimImagePtr& ErrorImage() { return Slot(); }
void SetErrorImage(TAnimImagePtr shape) { Slot() = std::move(shape); }
void ResetErrorImage() { Slot().reset(); }

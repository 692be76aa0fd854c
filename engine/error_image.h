#pragma once
// The shape an emitter shows while it has none of its own (a new emitter, or
// one whose shape is missing from its library). One per process, set at
// start-up. It is a sentinel: code asks "is this the error image?" by
// comparing the pointer, never by looking a name up in a shape list.
#include "engine/shapes.h"

// The process's error image; null until set.
const TAnimImagePtr& ErrorImage();
void SetErrorImage(TAnimImagePtr shape);
// Forgets it again; for tests.
void ResetErrorImage();
// True when the shape is the error image (a null shape never is).
inline bool IsErrorImage(const TAnimImage* shape) { return shape && shape == ErrorImage().get(); }

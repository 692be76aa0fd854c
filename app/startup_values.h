#pragma once
// The process-wide values every part of the editor may use, loaded once at
// start-up.
#include <string>
#include <vector>

#include "platform/renderer.h"

// The chequered background tile of the previews.
const RendererImagePtr& CheckerImage();
// The developer list of the about box.
const std::vector<std::string>& DeveloperNames();
// Loads and builds all of the above, the engine's error image and the
// attribute names (engine/error_image.h, engine/attribute_names.h); the
// embedded resources must be registered. Returns false when an embedded picture could
// not be loaded (the value then stays null).
bool BuildStartupValues();
// Forgets them all again; for tests.
void ResetStartupValues();

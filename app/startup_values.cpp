/*
 * Keeps the shared picture and names in one static object that is filled at start-up. Until then
 * the getters give a null image and an empty list.
 */
#include "app/startup_values.h"

#include "engine/attribute_names.h"
#include "engine/error_image.h"
#include "engine/shapes.h"
#include "platform/resources.h"

namespace {

struct StartupValues {
    RendererImagePtr checkerImage;
    std::vector<std::string> developerNames;
};

StartupValues& Values() {
    static StartupValues values;
    return values;
}

}  // namespace

const RendererImagePtr& CheckerImage() { return Values().checkerImage; }
const std::vector<std::string>& DeveloperNames() { return Values().developerNames; }

bool BuildStartupValues() {
    StartupValues& v = Values();
    SetErrorImage(LoadShapeImage(ResourcePath("errorimage.png"), 0, 0, 1, 0));
    v.checkerImage = RendererImage::Load(ResourcePath("checker.png"), kDefaultImageFlags);
    v.developerNames = {"Vantorel Editor team"};
    BuildAttributeNames();
    // Both pictures are tried and the names built even when one fails; only the result tells.
    return ErrorImage() && v.checkerImage;
}

void ResetStartupValues() {
    // Assigning in place keeps references from the getters valid, but empties what they show.
    Values() = StartupValues{};
    ResetErrorImage();
    ResetAttributeNames();
}

#pragma once
// Shapes in the library: the import commands (pictures, animation sheets,
// ".vpa" files, files dropped on the Shapes tab), the import filters, and the
// Shapes tab's pop-up commands (assign, create an effect, delete, clear
// unused). The wx handlers read their event and call these.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/editor_session.h"
#include "platform/image_gate.h"

inline constexpr char kMsgLoadingShape[] = "Please wait, Loading shape...";
inline constexpr char kMsgLoadingAnimation[] = "Please wait, Loading animation...";
inline constexpr char kMsgAlreadyExists[] = " already exists in the library";
// "Error - check dimensions and try loading " + name + " again".
std::string DimensionMessage(const std::string& name);

// File dialog filters of Import Shape and Import Animation, built from the
// formats the image gate takes, in their order.
std::string ImportShapeWildcard(std::span<const AllowedImageFormat> formats = AllowedImageFormats());
std::string ImportAnimationWildcard(std::span<const AllowedImageFormat> formats = AllowedImageFormats());

// The name a picture is stored under: its file name with ".png" for its
// extension ("spark.jpg" is stored as "spark.png").
std::string StoredShapeName(const std::string& path);

// A built shape joins the library: its shape list, both image lists (its
// indices stored), the Shapes tab's list and the working file.
void AddShapeToLibrary(EditorSession& s, const TAnimImagePtr& shape);

// Import Shape: every picture, in order, becomes a one-frame shape with its
// radius measured, stored as StoredShapeName. A name the library has already
// is refused with a message; a picture that cannot be read is skipped. The
// folder of the last shape taken becomes `shapefolder`.
void ImportShapeFiles(EditorSession& s, const std::vector<std::string>& paths, const std::string& importoption,
                      std::string& shapefolder);

// Import Animation: a ".vpa" file is read as it is (named with its
// extension); any other picture is cut into the frames asked for over
// `parent` (Prompts::AskAnimationDimensions; cancelled, the file is skipped)
// and named as by Import Shape. Sizes or counts below 1, and frames that do
// not fit, give the dimension message. Every file ends with the library
// marked changed and its folder in `animationsfolder`.
void ImportAnimationFiles(EditorSession& s, const std::vector<std::string>& paths, const std::string& importoption,
                          std::string& animationsfolder, PromptParent parent = {});

// Files dropped on the Shapes tab: ".png" pictures become shapes (no radius
// measured), ".vpa" files animated shapes, both named with their file name;
// other files are ignored. Extensions are compared case-sensitively.
void DropShapeFiles(EditorSession& s, const std::vector<std::string>& paths, const std::string& importoption,
                    std::string& shapefolder);

// What the Shapes tab's pop-up offers.
struct ShapeMenuState {
    bool assignshape = false, createeffect = false, clearunused = false, deleteshape = false;
};
ShapeMenuState ShapePopupState(const EditorSession& s, bool itemselected);

// The selected emitter draws the shape from its first frame, recorded in the
// history of the selected effect. Nothing happens without an emitter.
void onAssignShape(EditorSession& s, const TAnimImagePtr& shape);
// A new effect ("New Effect", made free) with one emitter ("New Emitter")
// drawing the shape: at the top level, or under the selected emitter. Its
// item is selected, so the preview plays it.
void onCreateEffectFromShape(EditorSession& s, const TAnimImagePtr& shape);
// The shape leaves the library and the Shapes tab. When emitters draw with
// it the user is asked first, naming how many; true when it was removed.
bool onDeleteShape(EditorSession& s, const TAnimImagePtr& shape);
// Every shape no emitter of the library draws with leaves it; the Shapes tab
// lists the rest again.
void onClearUnusedShapes(EditorSession& s);

// How many emitters of the library (sub-effects and members of super effects
// included) draw with the shape.
int CountShapeUsers(const TAnimImage* shape, const tEffectslibrary& library);

#pragma once
// One export of recorded frames as a value, and the run that carries it out:
// every exported frame is drawn in tiles by a frame source, read back,
// converted and laid out, and written as a sheet, a strip, separate frames,
// an animated GIF or a ".vpa" file, or handed back as one animation image.
// The run knows nothing of the animation dialog: the job holds what the
// dialog showed when Record was pressed, and the frame source draws.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/ports.h"
#include "export/export_layout.h"
#include "export/export_options.h"
#include "platform/image_writers.h"
#include "platform/pixmap.h"
#include "platform/renderer.h"

class AnimationManager;

// --- the export's ways out ---------------------------------------------------------------

// The save dialog of the export: title, starting folder and filter.
struct ExportSaveRequest {
    std::string title, folder, filter;
};
struct ExportSaveAnswer {
    bool ok = false;  // false: cancelled
    std::string path;
    int filterIndex = 0;
};
// Asks the prompts in use for the file an export writes: a save dialog that
// asks before overwriting, over `parent`.
ExportSaveAnswer AskExportSaveFile(const ExportSaveRequest& request, PromptParent parent = {});

inline constexpr const char* kExportOptionsTitle = "Export Options";
inline constexpr const char* kPreviewOptionsTitle = "Preview Seamless";
inline constexpr const char* kSaveAnimationTitle = "Save Animation as...";
inline constexpr const char* kExportProgressTitle = "Please wait...";
inline constexpr const char* kExportProgressMessage = "Rendering";
inline constexpr const char* kSavingAnimationBusy = "Please wait, saving animation...";
// Exported frames are rendered in tiles of at most this size.
inline constexpr int kExportTile = 256;

// --- the job ----------------------------------------------------------------------------------

struct ExportBackground {
    int red = 0, green = 0, blue = 0;
};

struct ExportJob {
    int width = 1, height = 1;  // a frame, as cells and files have it
    // Frames are drawn at this many times the size and zoom and shrunk back
    // (2: x4 anti-aliasing).
    int scale = 1;
    float zoom = 1;  // the effect's zoom in the frame
    int frames = 1;  // recorded frames; every framestep-th of them is exported
    double framems = 0;  // effect time each recorded frame stands for (GIF page delays)
    ExportOptionValues options;
    // The recorded frames are wrapped for the frame they show in: drawn at
    // another scale, they are recorded again for it.
    bool seamless = false;
    bool record = true;  // false: the frames come back as one image and nothing is written
    std::string path;    // the file the save dialog gave, and its filter index
    int filter = 0;
    ExportBackground background;

    ExportFrames Taken() const { return ExportFrameCount(frames, options.framestep); }
    int RenderWidth() const { return width * scale; }
    int RenderHeight() const { return height * scale; }
    float RenderZoom() const { return zoom * float(scale); }
};

// --- where the frames come from -----------------------------------------------------------

struct ExportSurface {
    int width = 0, height = 0;  // pixels; 0 while the surface is hidden
};

// What an export draws its frames with, and where.
class ExportFrameSource {
public:
    virtual ~ExportFrameSource() = default;
    // The surface the frames are drawn on becomes the graphics target.
    virtual ExportSurface MakeTarget() = 0;
    // Clears the target (to the background, with alpha 0 when transparent)
    // and draws recorded frame `frame` at the job's render size and zoom, so
    // that its pixel (left, top) lands on the target's top-left corner.
    // False when there is nothing to draw from.
    virtual bool DrawTile(const ExportJob& job, int frame, int left, int top, bool transparent) = 0;
    // Records the frames again at `scale` times the frame size and zoom; a
    // source with nothing to record from keeps its frames.
    virtual void RecordAgain(int scale) { (void)scale; }
    // The progress shown while the frames render, up to `maximum`; none by default.
    virtual std::unique_ptr<ProgressBox> ShowProgress(int maximum) {
        (void)maximum;
        return nullptr;
    }
};

// Clears the graphics target to the background (with alpha 0 when
// transparent) and draws the manager's recorded frame at zoom `zoom` through
// its camera; with no manager only clears.
void DrawSnapshotForReadBack(AnimationManager* recording, int frame, float zoom, const ExportBackground& background,
                             bool transparent);
// A tile of a recorded frame as ExportFrameSource::DrawTile draws it, through
// the manager's camera.
void DrawRecordedTile(AnimationManager& recording, const ExportJob& job, int frame, int left, int top,
                      bool transparent);

// --- the run ----------------------------------------------------------------------------------

class ExportRun {
public:
    ExportRun(const ExportJob& job, ExportFrameSource& frames) : job_(job), frames_(frames) {}

    // Lays the frames out, renders, converts and writes them; an error is
    // told through the document's messages and ends the run. A job that does
    // not record gets its frames back as one animation image.
    RendererImagePtr Run();
    // The folder of the last file written, when one was.
    const std::optional<std::string>& SavedFolder() const { return savedfolder_; }

private:
    bool ChooseWriter();
    bool RenderFrames();
    Pixmap RenderFrame(int frame);
    void ProcessFrame(Pixmap& frame) const;
    bool WriteFrameFile(int k);
    bool WriteSheet();
    RendererImagePtr PreviewImage() const;

    const ExportJob job_;
    ExportFrameSource& frames_;
    SaveMode mode_ = SaveMode::SpriteSheet;
    ExportFrames taken_;
    bool transparent_ = true;
    ExportLayout layout_;
    std::string path_;
    int filter_ = 0;
    bool gif_ = false;  // the frames go to an animated GIF
    ExportWriter writer_ = ExportWriter::None;
    Pixmap output_;
    std::optional<AnimatedGifWriter> gifwriter_;
    std::vector<int> gifdelays_;  // each page's, in hundredths of a second
    std::unique_ptr<ProgressBox> progress_;
    std::optional<std::string> savedfolder_;
};

// The export of the recorded frames: every exported frame is drawn off the
// viewer's canvas in tiles, read back, converted and laid out, and written as
// a sheet, a strip, separate frames, an animated GIF or a ".vpa" file.
#include <algorithm>
#include <new>
#include <optional>

#include "document/ports.h"
#include "export/anim_session.h"
#include "export/export_gl.h"
#include "export/export_layout.h"
#include "export/export_pixels.h"
#include "export/export_writers.h"
#include "platform/files.h"
#include "platform/image_writers.h"

namespace {

// The function-local static is built on first use, so a chooser can be installed even while other
// globals are still being initialised. The whole process shares this one.
AnimationFileChooser& Chooser() {
    static AnimationFileChooser chooser;
    return chooser;
}

// The options and background the user confirmed; an internal pre-render must
// not replace them with the effect's stored ones.
struct ExportChoices {
    int colour, save, transparency, aa, border, framestep, columns, specify;
    std::string colourtext, savetext, bordertext;
    int red, green, blue;

    // The braces fill the fields by position, so this order must follow the declarations above.
    // Most fields are ints, and two swapped ones would still compile.
    static ExportChoices Of(const AnimViewerState& v) {
        return {v.currentcolouroption,       v.currentsaveoption,     v.currenttransparencyoption,
                v.currentaaoption,           v.currentborderoption,   v.currentframestep,
                v.currentsheetcolumns,       v.currentspecifycolumns, v.currentcolouroption_str,
                v.currentsaveoption_str,     v.currentborderoption_str, v.clsred,
                v.clsgreen,                  v.clsblue};
    }
    // Writes back exactly what Of read. An option added to the struct has to be added in both, or
    // a pre-render would still replace it.
    void Restore(AnimViewerState& v) const {
        v.currentcolouroption = colour;
        v.currentsaveoption = save;
        v.currenttransparencyoption = transparency;
        v.currentaaoption = aa;
        v.currentborderoption = border;
        v.currentframestep = framestep;
        v.currentsheetcolumns = columns;
        v.currentspecifycolumns = specify;
        v.currentcolouroption_str = colourtext;
        v.currentsaveoption_str = savetext;
        v.currentborderoption_str = bordertext;
        v.clsred = red;
        v.clsgreen = green;
        v.clsblue = blue;
    }
};

void ShowError(const std::string& text) { DocumentMessages().ShowMessage(text, "Error"); }

// Takes 64-bit sizes because it also reports layouts that were refused for being too large. 800
// and 600 give "800 x 600".
std::string SizeText(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

// One run of recordanimation between the options and the restore.
class ExportRun {
public:
    // w and h are the size of an exported frame. With antialiasing the viewer's currentwidth and
    // currentheight are already doubled here: a 100 x 50 export has w_ = 100 and h_ = 50 while
    // frames are rendered at 200 x 100.
    ExportRun(AnimViewerState& v, const ExportOptionsForm& options, int record, int w, int h)
        : v_(v), o_(options), record_(record != 0), w_(w), h_(h) {}

    RendererImagePtr Run();
    // recordanimation reads this after Run to decide whether the preview has to be rendered once
    // more at the normal size.
    bool prerendered = false;  // the pre-render ran at the doubled size

private:
    bool ChooseFile();
    bool RenderFrames();
    Pixmap RenderFrame(int frame);
    void ProcessFrame(Pixmap& frame) const;
    bool WriteFrameFile(int k);
    bool WriteSheet();
    RendererImagePtr PreviewImage() const;
    void PreRenderAgain();

    AnimViewerState& v_;
    ExportOptionsForm o_;
    bool record_;
    int w_, h_;  // cells and files
    SaveMode mode_ = SaveMode::SpriteSheet;
    ExportFrames frames_;
    // Follows the option at first, then is turned off for GIF and JPG output.
    bool transparent_ = true;
    ExportLayout layout_;
    std::string path_;
    int filter_ = 0;
    bool gif_ = false;  // the frames go to an animated GIF
    ExportWriter writer_ = ExportWriter::None;
    // The one picture that finished frames are pasted into. Sheets and strips are written from it
    // once at the end, GIF pages and separate frames as soon as their frame is done.
    Pixmap output_;
    // Engaged only while recording a GIF, so each use is guarded by record_ and gif_.
    std::optional<AnimatedGifWriter> gifwriter_;
    std::vector<int> gifdelays_;  // each page's, in hundredths of a second
    std::unique_ptr<ExportProgress> progress_;
};

// Returns an image only for a preview; a recording returns null whether it succeeded or not. The
// file is chosen before the size checks because the chosen type can replace the layout they look
// at.
RendererImagePtr ExportRun::Run() {
    mode_ = SaveModeOf(o_.getSaveOption());
    frames_ = ExportFrameCount(v_.currentframes, o_.framestep);
    transparent_ = o_.transparency;
    layout_ = LayoutExport(mode_, w_, h_, frames_.count, o_.columns, o_.specifycolumns);
    // A preview never gets to ChooseFile, which drops transparency for a recorded GIF, so GIF mode
    // does it here too.
    if (mode_ == SaveMode::Gif) transparent_ = false;

    if (record_ && !ChooseFile()) return nullptr;

    // Everything is checked before the first pixel is allocated.
    if (!layout_.ok) {
        ShowError("The animation is too large to export: " + SizeText(layout_.width, layout_.height) + " pixels");
        return nullptr;
    }
    // The layout check covers the output picture; this one covers the single rendered frame, which
    // antialiasing makes twice as wide and high as its cell.
    if (!ExportSizeFits(v_.currentwidth, v_.currentheight)) {
        ShowError("The animation is too large to export: frames of " +
                  SizeText(v_.currentwidth, v_.currentheight) + " pixels");
        return nullptr;
    }
    v_.MakeExportTarget();
    // The same minimum gives the tile size in RenderFrame. A tile of 0 would never advance across
    // the frame, so it is refused here with a message.
    if (std::min({kExportTile, v_.cw, v_.ch}) < 1) {
        ShowError("The animation can't be rendered while its view is hidden");
        return nullptr;
    }
    // The narrowing to int relies on the layout check above. If the allocation fails,
    // recordanimation catches the exception.
    output_ = Pixmap(int(layout_.width), int(layout_.height));
    if (record_ && gif_) {
        gifwriter_.emplace();
        gifdelays_ = GifPageDelays(v_.currentframes, o_.framestep, RecordedFrameMs());
    }

    progress_ = v_.ShowExportProgress(v_.currentframes);
    // Without antialiasing the existing snapshots already match the size and zoom, and without
    // seamless tiling they don't depend on the size, so only the two together need another
    // pre-render.
    if (o_.aa && v_.dialog && v_.dialog->form.seamless) PreRenderAgain();
    // RenderFrames has already shown its own error, so nothing is reported here.
    if (!RenderFrames()) return nullptr;

    if (record_) {
        if (gif_) {
            const std::vector<uint8_t> bytes = gifwriter_->Finish();
            // An empty result means the GIF couldn't be built; testing it first keeps an empty
            // file from being written to the path.
            if (bytes.empty() || !WriteFileAtomic(path_, bytes.data(), bytes.size()))
                ShowError("Couldn't save the animation to " + path_);
        } else if (mode_ == SaveMode::SpriteSheet || mode_ == SaveMode::Strip) {
            WriteSheet();
        }
        progress_.reset();
        return nullptr;
    }
    progress_.reset();
    return PreviewImage();
}

// Settles the path, type and writer before anything is rendered. It returns false silently when
// the user cancels, and after a message when no writer fits the name.
bool ExportRun::ChooseFile() {
    std::string folder;
    if (v_.dialog && v_.dialog->settings.animationsfolder) folder = *v_.dialog->settings.animationsfolder;
    const ExportSaveAnswer answer = v_.AskExportFile({kSaveAnimationTitle, folder, SaveFilter(mode_)});
    if (!answer.ok || answer.path.empty()) return false;
    path_ = answer.path;
    // GIF mode has one possible type, so the filter index of the answer is ignored there.
    filter_ = mode_ == SaveMode::Gif ? kFilterGIF : answer.filterIndex;
    if (filter_ == kFilterJPG) transparent_ = false;

    // The GIF type writes an animated GIF in every mode, one page per frame.
    gif_ = filter_ == kFilterGIF;
    if (gif_) {
        transparent_ = false;
        // Run laid the frames out for the chosen save mode, perhaps as a sheet. A GIF takes them
        // as pages, so the layout is made again before Run checks its size.
        layout_ = LayoutExport(SaveMode::Gif, w_, h_, frames_.count, 1, false);
        path_ = WithExtension(path_, ".gif");
        return true;
    }
    if (mode_ == SaveMode::Frames) {
        // The name of the first frame stands for the whole series, so an unsupported type is
        // refused before the rendering rather than after it.
        const std::string first = FrameFileName(path_, filter_, 0);
        writer_ = FrameWriterFor(first);
        if (writer_ == ExportWriter::None) {
            ShowError("Couldn't save frames as " + first + ": frames are saved as .png, .jpg or .tga files");
            return false;
        }
        return true;
    }
    path_ = WithExtension(path_, SheetExtension(filter_));
    writer_ = SheetWriterFor(path_);
    if (writer_ == ExportWriter::None) {
        ShowError("Couldn't save the animation to " + path_);
        return false;
    }
    return true;
}

// Expects v_.dialog to be set, which Run checks before the call.
void ExportRun::PreRenderAgain() {
    // The pre-render makes the frames seamless at the size and zoom in force.
    const ExportChoices chosen = ExportChoices::Of(v_);
    v_.dialog->UpdateEffectPreview();
    chosen.Restore(v_);
    prerendered = true;
}

// With 10 frames and a step of 3, c runs through 0, 0, 0, 3, 6, 9 and k through 0, 0, 0, 1, 2, 3:
// six renders for four exported frames. The step must be at least 1, since k divides by it and c
// advances by it.
bool ExportRun::RenderFrames() {
    int renders = 0;
    for (int c = 0; c <= v_.currentframes - 1;) {
        Pixmap frame = RenderFrame(c);
        if (frame.IsNull()) {
            ShowError("The animation couldn't be read back from its view");
            return false;
        }
        // Scaling comes before ProcessFrame so that the border is drawn at the final size instead
        // of being shrunk with the picture.
        if (o_.aa) frame = frame.Resize(w_, h_);
        ProcessFrame(frame);
        const int k = c / frames_.step;
        output_.Paste(frame, int(layout_.CellX(k, w_)), int(layout_.CellY(k, h_)));
        // Counts source frames, not exported ones, to match the total given to ShowExportProgress.
        // The pointer is null when no progress is shown.
        if (progress_) progress_->Update(c + 1);
        // The first frame is drawn three times and only the third one counts.
        if (++renders >= 3) {
            if (record_ && gif_) {
                if (!gifwriter_->AddPage(output_, gifdelays_[size_t(k)])) {
                    ShowError("Couldn't save the animation to " + path_);
                    return false;
                }
            } else if (record_ && mode_ == SaveMode::Frames) {
                if (!WriteFrameFile(k)) return false;
            }
            c += frames_.step;
        }
    }
    return true;
}

// Draws one frame at the viewer's current size, tile by tile, and returns a null pixmap on
// failure, which RenderFrames reports.
Pixmap ExportRun::RenderFrame(int c) {
    AnimationManager* pm = v_.pm.get();
    if (!pm) return {};
    const int fw = v_.currentwidth, fh = v_.currentheight;
    Pixmap frame(fw, fh);
    v_.MakeExportTarget();
    // A tile never reaches past the canvas: pixels outside it are undefined.
    const int tile = std::min({kExportTile, v_.cw, v_.ch});
    if (tile < 1) return {};
    Renderer2D& r = CurrentRenderer();
    for (int ty = 0; ty * tile < fh; ++ty)
        for (int tx = 0; tx * tile < fw; ++tx) {
            // The last tile in a row or column is cut to what is left: a width of 600 with tiles
            // of 256 gives 256, 256 and 88.
            const int tw = std::min(tile, fw - tx * tile), th = std::min(tile, fh - ty * tile);
            r.SetViewport(0, 0, v_.cw, v_.ch);
            r.SetVirtualResolution(float(v_.cw), float(v_.ch));
            // The manager gets the size of the whole frame, not of the tile, so each tile is drawn
            // around the same centre and the tiles join without a shift.
            pm->SetScreenSize(fw, fh);
            // drawsnapshot multiplies the origin by the zoom when NormalRender is on, so the tile
            // offset is divided by it first. At zoom 2 the tile at pixel 256 needs an origin of
            // 128.
            const float scale = pm->NormalRender ? v_.currentzoom : 1.0f;
            pm->SetOrigin(float(tx * tile) / scale, float(ty * tile) / scale, v_.currentzoom);
            v_.rendersnapshot(c, 0, transparent_ ? 1 : 0, 0);
            const Pixmap grab = r.GrabPixmap(0, 0, tw, th);
            // A grab of another size would leave part of the frame unfilled, so it fails the whole
            // frame.
            if (grab.Width() != tw || grab.Height() != th) return {};
            frame.Paste(grab, tx * tile, ty * tile);
        }
    return frame;
}

void ExportRun::ProcessFrame(Pixmap& frame) const {
    const std::string colour = o_.getcolourOption();
    if (colour == "Full Colour") {
        if (v_.clsred == 0) RestorePixmapColour(frame);
    } else {
        // The option is matched by its text; a text that belongs to none of these modes leaves the
        // colours as they are.
        for (int mode = kColourGreyScale; mode <= kColourGreyscaleAlpha; ++mode)
            if (colour == kColourOptionTexts[mode]) ForEachPixel(frame, ConvertPixelColourMode, mode);
    }
    const std::string border = o_.getborder();
    // Applied after the colour conversion, so the border itself isn't converted.
    if (border != "No Border") ApplyFrameBorder(frame, border);
}

bool ExportRun::WriteFrameFile(int k) {
    const std::string name = FrameFileName(path_, filter_, k);
    const ExportWriter writer = FrameWriterFor(name);
    if (!WriteExportPicture(name, writer, output_, false, w_, h_, 1)) {
        ShowError("Couldn't save the animation to " + name);
        return false;
    }
    // The next ChooseFile starts in this folder. It is remembered only once a file has been
    // written.
    if (v_.dialog && v_.dialog->settings.animationsfolder) *v_.dialog->settings.animationsfolder = PathFolder(name);
    return true;
}

bool ExportRun::WriteSheet() {
    bool ok;
    {
        // The inner scope ends the busy notice before an error message can open.
        auto busy = DocumentMessages().ShowBusy(kSavingAnimationBusy);
        ok = WriteExportPicture(path_, writer_, output_, true, w_, h_, frames_.count);
    }
    if (!ok) {
        ShowError("Couldn't save the animation to " + path_);
        return false;
    }
    if (v_.dialog && v_.dialog->settings.animationsfolder) *v_.dialog->settings.animationsfolder = PathFolder(path_);
    return true;
}

RendererImagePtr ExportRun::PreviewImage() const {
    // One frame per cell that was rendered, left to right and top to bottom.
    const int across = std::max(output_.Width() / std::max(w_, 1), 1);
    const int down = std::max(output_.Height() / std::max(h_, 1), 1);
    const int cells = std::min(layout_.cells, across * down);
    if (output_.IsNull() || cells < 1) return nullptr;
    return RendererImage::LoadAnim(output_, w_, h_, 0, cells);
}

}  // namespace

// An empty chooser is allowed: AskExportFile then gives an answer without a path, which ChooseFile
// treats as cancelled.
void SetAnimationFileChooser(AnimationFileChooser chooser) { Chooser() = std::move(chooser); }
const AnimationFileChooser& GetAnimationFileChooser() { return Chooser(); }

namespace {

// The options as the options dialog's controls can hold them.
ExportOptionsForm BoundedForm(int colour, int save, int transparency, int aa, int border, int framestep,
                              int specifycolumns, int columns) {
    ExportOptionsForm f;
    f.colour = colour;
    f.save = save;
    f.transparency = transparency != 0;
    f.aa = aa != 0;
    f.border = border;
    f.framestep = framestep;
    f.specifycolumns = specifycolumns != 0;
    f.columns = columns;
    // Has to follow the assignments, because it corrects the values already in the form. Stored
    // numbers outside the ranges are dealt with here for both callers.
    f.Bound();
    return f;
}

}  // namespace

ExportOptionsForm AnimViewerState::ExportForm() const {
    return BoundedForm(currentcolouroption, currentsaveoption, currenttransparencyoption, currentaaoption,
                       currentborderoption, currentframestep, currentspecifycolumns, currentsheetcolumns);
}

ExportOptionsForm StoredExportForm(const tEffect& e) {
    return BoundedForm(e.colouroption, e.saveoption, e.transparencyoption, e.aaoption, e.borderoption, e.framestep,
                       e.specifycolumns, e.sheetcolumns);
}

// Stores each choice as index and as text, both from the same form, so the two can't disagree.
// recordanimation bounds the form before passing it on.
void AnimViewerState::TakeExportForm(const ExportOptionsForm& f) {
    currentcolouroption = f.colour;
    currentcolouroption_str = f.getcolourOption();
    currentsaveoption = f.save;
    currentsaveoption_str = f.getSaveOption();
    currentborderoption = f.border;
    currentborderoption_str = f.getborder();
    currenttransparencyoption = f.transparency ? 1 : 0;
    currentaaoption = f.aa ? 1 : 0;
    currentframestep = f.framestep;
    currentsheetcolumns = f.columns;
    currentspecifycolumns = f.specifycolumns ? 1 : 0;
}

// Accepts the options unchanged. A false result would make recordanimation stop as cancelled.
bool AnimViewerState::ShowExportOptions(ExportOptionsForm&, int) { return true; }

ExportSaveAnswer AnimViewerState::AskExportFile(const ExportSaveRequest& request) {
    return Chooser() ? Chooser()(request) : ExportSaveAnswer{};
}

std::unique_ptr<ExportProgress> AnimViewerState::ShowExportProgress(int) { return nullptr; }

void AnimViewerState::rendersnapshot(int frame, int, int transparent, int) {
    if (!transparent) {
        Renderer2D& r = CurrentRenderer();
        r.SetClsColor(clsred, clsgreen, clsblue);
        r.Cls();
    } else {
        // Clears to the background colour with alpha 0, so untouched pixels stay transparent in
        // the export. Colour channels go from 0 to 255 into 0 to 1.
        ClearColourBuffer(float(clsred) / 255.0f, float(clsgreen) / 255.0f, float(clsblue) / 255.0f, 0.0f);
    }
    if (!pm) return;
    // drawsnapshot takes its zoom from Origin_Z, so this must be set before the call.
    pm->Origin_Z = currentzoom;
    if (EffectPreview) {
        EffectPreview->SetX(float(currentx));
        EffectPreview->SetY(float(currenty));
    }
    pm->drawsnapshot(frame, 1, 1.0f);
}

// Stops playback, settles the options, renders through ExportRun and then puts the viewer back as
// it was. With record set it writes files and returns null; otherwise it returns the preview
// image. With nodialog set the current options are used as they are.
RendererImagePtr AnimViewerState::recordanimation(int record, int nodialog) {
    StopPlayback();
    ExportOptionsForm options = ExportForm();
    if (!nodialog) {
        if (!ShowExportOptions(options, record)) {
            SetCanvasSize();
            if (pm) pm->Origin_X = pm->Origin_Y = 0;
            RequestRefresh();
            return nullptr;
        }
        options.Bound();
        TakeExportForm(options);
    }

    const int w = currentwidth, h = currentheight;
    const float zoom = currentzoom;
    // Antialiasing renders at twice the size and zoom and scales down later, so the picture shows
    // the same area: 320 x 240 at zoom 1.5 becomes 640 x 480 at zoom 3.
    if (options.aa) {
        currentwidth = w * 2;
        currentheight = h * 2;
        currentzoom = zoom * 2;
        if (EffectPreview) EffectPreview->setzoom(currentzoom);
    }
    rendering = 1;

    ExportRun run(*this, options, record, w, h);
    RendererImagePtr result;
    // Running out of memory is caught here so that the steps below still restore the size and
    // zoom.
    try {
        result = run.Run();
    } catch (const std::bad_alloc&) {
        result = nullptr;
        ShowError("There is not enough memory to export the animation");
    }

    rendering = 0;
    RequestRefresh();
    currentzoom = zoom;
    currentwidth = w;
    currentheight = h;
    if (EffectPreview) EffectPreview->setzoom(zoom);
    // The second pre-render replaced the snapshots with ones for the doubled size. They are made
    // again here, after the size and zoom are restored, and the confirmed options are kept across
    // it.
    if (run.prerendered && dialog) {
        const ExportChoices chosen = ExportChoices::Of(*this);
        dialog->UpdateEffectPreview();
        chosen.Restore(*this);
    }
    MakeExportTarget();
    SetCanvasSize();
    if (pm) pm->Origin_X = pm->Origin_Y = 0;
    RequestRefresh();
    return record ? nullptr : result;
}

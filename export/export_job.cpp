/*
 * Carries out one export: the frames are laid out, rendered tile by tile, converted and pasted
 * into one output picture. That picture is written once for a sheet or strip, after each frame for
 * separate files and GIF pages, or returned as an animation image. The steps share members such as
 * the layout, path and transparency, so their order matters: choosing the writer may replace the
 * layout, and must come before the size checks and the allocation. A failure shows its message
 * where it happens, and Run then returns null, as it also does after a recording.
 */
#include "export/export_job.h"

#include <algorithm>

#include "export/anim_recording.h"
#include "export/export_gl.h"
#include "export/export_pixels.h"
#include "export/export_writers.h"
#include "platform/files.h"

namespace {

void ShowError(const std::string& text) { GetPrompts().Message(text, "Error"); }

std::string SizeText(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

ExportSaveAnswer AskExportSaveFile(const ExportSaveRequest& request, PromptParent parent) {
    FileRequest file;
    file.title = request.title;
    file.folder = request.folder;
    file.filter = request.filter;
    file.save = true;
    file.overwritePrompt = true;
    file.parent = parent;
    const FileAnswer answer = GetPrompts().AskFile(file);
    return {answer.ok, answer.path, answer.filterIndex};
}

// --- drawing recorded frames for reading back ----------------------------------------------

void DrawSnapshotForReadBack(AnimationManager* m, int frame, float zoom, const ExportBackground& bg,
                             bool transparent) {
    if (!transparent) {
        Renderer2D& r = CurrentRenderer();
        r.SetClsColor(bg.red, bg.green, bg.blue);
        r.Cls();
    } else {
        // Components go from 0..255 to 0..1, so 51 becomes 0.2; alpha 0 leaves the pixels no frame
        // draws on transparent.
        ClearColourBuffer(float(bg.red) / 255.0f, float(bg.green) / 255.0f, float(bg.blue) / 255.0f, 0.0f);
    }
    if (!m) return;
    m->Origin_Z = zoom;
    m->drawsnapshot(frame, 1, 1.0f);
}

void DrawRecordedTile(AnimationManager& m, const ExportJob& job, int frame, int left, int top, bool transparent) {
    const float zoom = job.RenderZoom();
    // The frame's centre is the effect's origin.
    m.SetScreenSize(job.RenderWidth(), job.RenderHeight());
    // Wrapped positions carry the zoom already.
    const float scale = m.NormalRender ? zoom : 1.0f;
    // The tile's corner is in render pixels, so it is divided by the zoom when positions are not
    // wrapped: at zoom 2, left 256 becomes origin 128. For wrapped frames 256 is passed on as it
    // is.
    m.SetOrigin(float(left) / scale, float(top) / scale, zoom);
    DrawSnapshotForReadBack(&m, frame, zoom, job.background, transparent);
}

// --- the run --------------------------------------------------------------------------------

RendererImagePtr ExportRun::Run() {
    mode_ = SaveModeOf(job_.options.getSaveOption());
    taken_ = job_.Taken();
    transparent_ = job_.options.transparency;
    layout_ = LayoutExport(mode_, job_.width, job_.height, taken_.count, job_.options.columns,
                           job_.options.specifycolumns);
    if (mode_ == SaveMode::Gif) transparent_ = false;

    // Runs before the size checks because a GIF needs only one frame's size: a sheet too large to
    // make can still pass as a GIF.
    if (job_.record && !ChooseWriter()) return nullptr;

    // Everything is checked before the first pixel is allocated.
    if (!layout_.ok) {
        ShowError("The animation is too large to export: " + SizeText(layout_.width, layout_.height) + " pixels");
        return nullptr;
    }
    // The layout was checked at the job's size, but frames are rendered at scale times that. A
    // frame 40000 wide at scale 2 would be 80000, past the side limit, though its layout may fit.
    if (!ExportSizeFits(job_.RenderWidth(), job_.RenderHeight())) {
        ShowError("The animation is too large to export: frames of " +
                  SizeText(job_.RenderWidth(), job_.RenderHeight()) + " pixels");
        return nullptr;
    }
    const ExportSurface surface = frames_.MakeTarget();
    // A hidden surface reports 0, and a tile size of 0 would keep the tile loops from ever
    // advancing.
    if (std::min({kExportTile, surface.width, surface.height}) < 1) {
        ShowError("The animation can't be rendered while its view is hidden");
        return nullptr;
    }
    output_ = Pixmap(int(layout_.width), int(layout_.height));
    if (job_.record && gif_) {
        gifwriter_.emplace();
        gifdelays_ = GifPageDelays(job_.frames, job_.options.framestep, job_.framems);
    }

    progress_ = frames_.ShowProgress(job_.frames);
    // Seamless frames are wrapped at the size and zoom they are drawn at.
    if (job_.scale != 1 && job_.seamless) frames_.RecordAgain(job_.scale);
    if (!RenderFrames()) return nullptr;

    if (job_.record) {
        // Pages were collected in memory while rendering, so the GIF file is written only here.
        // Separate frames are already on disk and need nothing more.
        if (gif_) {
            const std::vector<uint8_t> bytes = gifwriter_->Finish();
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

bool ExportRun::ChooseWriter() {
    path_ = job_.path;
    // The dialog for "Save as gif" lists a single type, whose index 0 would read as PNG, so the
    // mode decides instead.
    filter_ = mode_ == SaveMode::Gif ? kFilterGIF : job_.filter;
    // JPEG has no alpha channel, so its frames are drawn on the solid background.
    if (filter_ == kFilterJPG) transparent_ = false;

    // The GIF type writes an animated GIF in every mode, one page per frame.
    gif_ = filter_ == kFilterGIF;
    if (gif_) {
        transparent_ = false;
        // One cell now holds each page in turn. The save mode itself stays as chosen, so later
        // steps must test gif_ before the mode.
        layout_ = LayoutExport(SaveMode::Gif, job_.width, job_.height, taken_.count, 1, false);
        path_ = WithExtension(path_, ".gif");
        return true;
    }
    if (mode_ == SaveMode::Frames) {
        // The name of frame 0 stands for all of them: only the number differs, so the ending picks
        // the same writer for every frame.
        const std::string first = FrameFileName(path_, filter_, 0);
        writer_ = FrameWriterFor(first);
        if (writer_ == ExportWriter::None) {
            ShowError("Couldn't save frames as " + first + ": frames are saved as .png, .jpg or .tga files");
            return false;
        }
        return true;
    }
    // A differing extension is added to, not replaced: "walk.jpg" with the PNG filter becomes
    // "walk.jpg.png". The writer then follows from the final ending.
    path_ = WithExtension(path_, SheetExtension(filter_));
    writer_ = SheetWriterFor(path_);
    if (writer_ == ExportWriter::None) {
        ShowError("Couldn't save the animation to " + path_);
        return false;
    }
    return true;
}

bool ExportRun::RenderFrames() {
    int renders = 0;
    // The index moves on only from the third render. With 10 frames and step 3, c runs 0, 0, 0, 3,
    // 6, 9.
    for (int c = 0; c <= job_.frames - 1;) {
        Pixmap frame = RenderFrame(c);
        if (frame.IsNull()) {
            ShowError("The animation couldn't be read back from its view");
            return false;
        }
        // Shrinking comes before the colour and border steps, so those work on pixels at their
        // final size.
        if (job_.scale != 1) frame = frame.Resize(job_.width, job_.height);
        ProcessFrame(frame);
        const int k = c / taken_.step;
        // In the one-cell layouts every frame lands on the same spot, so each must be written
        // before the next is rendered. The two extra renders of the first frame are simply pasted
        // over.
        output_.Paste(frame, int(layout_.CellX(k, job_.width)), int(layout_.CellY(k, job_.height)));
        if (progress_) progress_->Update(c + 1);
        // The first frame is drawn three times and only the third one counts.
        if (++renders >= 3) {
            if (job_.record && gif_) {
                // The delays were counted with the same step rule as the frames, so k stays within
                // the list.
                if (!gifwriter_->AddPage(output_, gifdelays_[size_t(k)])) {
                    ShowError("Couldn't save the animation to " + path_);
                    return false;
                }
            } else if (job_.record && mode_ == SaveMode::Frames) {
                if (!WriteFrameFile(k)) return false;
            }
            c += taken_.step;
        }
    }
    return true;
}

// Builds one frame at render size from tiles; a null pixmap means failure. The target is set and
// its size read again for every frame, since the surface may have changed since the last one.
Pixmap ExportRun::RenderFrame(int c) {
    const int fw = job_.RenderWidth(), fh = job_.RenderHeight();
    Pixmap frame(fw, fh);
    const ExportSurface surface = frames_.MakeTarget();
    // A tile never reaches past the surface: pixels outside it are undefined.
    const int tile = std::min({kExportTile, surface.width, surface.height});
    if (tile < 1) return {};
    Renderer2D& r = CurrentRenderer();
    for (int ty = 0; ty * tile < fh; ++ty)
        for (int tx = 0; tx * tile < fw; ++tx) {
            // The last column and row take what is left: a frame 600 wide with 256 tiles is read
            // as 256, 256 and 88.
            const int tw = std::min(tile, fw - tx * tile), th = std::min(tile, fh - ty * tile);
            r.SetViewport(0, 0, surface.width, surface.height);
            r.SetVirtualResolution(float(surface.width), float(surface.height));
            if (!frames_.DrawTile(job_, c, tx * tile, ty * tile, transparent_)) return {};
            const Pixmap grab = r.GrabPixmap(0, 0, tw, th);
            // A grab of the wrong size fails the whole frame instead of leaving a gap in it.
            if (grab.Width() != tw || grab.Height() != th) return {};
            frame.Paste(grab, tx * tile, ty * tile);
        }
    return frame;
}

void ExportRun::ProcessFrame(Pixmap& frame) const {
    const std::string colour = job_.options.getcolourOption();
    if (colour == "Full Colour") {
        if (job_.background.red == 0) RestorePixmapColour(frame);
    } else {
        // The option texts differ, so at most one mode matches; a text that matches none leaves
        // the colours as they are.
        for (int mode = kColourGreyScale; mode <= kColourGreyscaleAlpha; ++mode)
            if (colour == kColourOptionTexts[mode]) ForEachPixel(frame, ConvertPixelColourMode, mode);
    }
    // The border goes on last, so the colour conversion never runs over it.
    const std::string border = job_.options.getborder();
    if (border != "No Border") ApplyFrameBorder(frame, border);
}

bool ExportRun::WriteFrameFile(int k) {
    const std::string name = FrameFileName(path_, filter_, k);
    const ExportWriter writer = FrameWriterFor(name);
    // The output holds just this frame, because separate frames use a one-cell layout.
    if (!WriteExportPicture(name, writer, output_, false, job_.width, job_.height, 1)) {
        ShowError("Couldn't save the animation to " + name);
        return false;
    }
    savedfolder_ = PathFolder(name);
    return true;
}

bool ExportRun::WriteSheet() {
    bool ok;
    {
        // The inner block ends the busy notice before an error message can open.
        auto busy = GetPrompts().ShowBusy(kSavingAnimationBusy);
        ok = WriteExportPicture(path_, writer_, output_, true, job_.width, job_.height, taken_.count);
    }
    if (!ok) {
        ShowError("Couldn't save the animation to " + path_);
        return false;
    }
    savedfolder_ = PathFolder(path_);
    return true;
}

RendererImagePtr ExportRun::PreviewImage() const {
    // One frame per cell that was rendered, left to right and top to bottom.
    const int w = job_.width, h = job_.height;
    // Counts the whole cells the picture holds, then caps them at those laid out: 10 frames in a 4
    // x 3 sheet give 10 cells, leaving out the two empty ones.
    const int across = std::max(output_.Width() / std::max(w, 1), 1);
    const int down = std::max(output_.Height() / std::max(h, 1), 1);
    const int cells = std::min(layout_.cells, across * down);
    if (output_.IsNull() || cells < 1) return nullptr;
    return RendererImage::LoadAnim(output_, w, h, 0, cells);
}

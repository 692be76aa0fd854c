/*
 * Turns a save option, a frame size and a frame count into the geometry, page timing and file
 * names of an export. LayoutExport fixes the mode and columns, and CellX and CellY read them back
 * to place frame k, so the three must agree. Picture sizes stay in 64 bits until they are known to
 * fit. File names are split at the last slash and last dot, and the resulting ending alone selects
 * the writer.
 */
#include "export/export_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/vemath.h"

SaveMode SaveModeOf(std::string_view text) {
    if (text == "Save as Strip") return SaveMode::Strip;
    if (text == "Save Frames Separately") return SaveMode::Frames;
    if (text == "Save as gif") return SaveMode::Gif;
    return SaveMode::SpriteSheet;
}

const char* SaveFilter(SaveMode mode) { return mode == SaveMode::Gif ? kGifFilter : kAnimationFilter; }

bool ExportSizeFits(int64_t width, int64_t height) {
    // The sides are tested first, which keeps the product far inside 64 bits. 16384 x 16384 is
    // exactly 1 GiB and still fits.
    return width >= 1 && height >= 1 && width <= kMaxExportSide && height <= kMaxExportSide &&
           width * height * 4 <= kMaxExportBytes;
}

ExportFrames ExportFrameCount(int frames, int framestep) {
    frames = std::max(frames, 1);
    ExportFrames f;
    // Needs frames to be at least 1 already, as clamp requires its lower bound not to exceed the
    // upper.
    f.step = std::clamp(framestep, 1, frames);
    // Rounds up so that a short last group still counts: 10 frames at step 3 give 12 / 3 = 4, for
    // frames 0, 3, 6 and 9.
    f.count = (frames + f.step - 1) / f.step;
    return f;
}

std::vector<int> GifPageDelays(int frames, int framestep, double framems) {
    const ExportFrames f = ExportFrameCount(frames, framestep);
    frames = std::max(frames, 1);
    std::vector<int> delays;
    delays.reserve(size_t(f.count));
    int64_t shown = 0;  // hundredths written so far
    for (int k = 0; k < f.count; ++k) {
        const int end = std::min((k + 1) * f.step, frames);
        // Rounds the running total, not each page, so errors don't add up. At 25 ms a frame and
        // step 1, the totals 3, 5, 8, 10 give delays 3, 2, 3, 2.
        const int64_t due = std::llround(double(end) * framems / 10.0);
        // Raising a delay to the minimum puts the total ahead, and later pages are shortened to
        // make up for it where they can. At 10 ms a page they can't: every page shows for 2.
        const int delay = int(std::max<int64_t>(kMinGifDelay, due - shown));
        delays.push_back(delay);
        shown += delay;
    }
    return delays;
}

int64_t ExportLayout::CellX(int k, int w) const {
    switch (mode) {
        // Cells fill row by row: with 4 columns, k = 5 goes to column 1 of row 1. The lower bound
        // of 1 avoids dividing by zero.
        case SaveMode::SpriteSheet: return int64_t(k % std::max(columns, 1)) * w;
        case SaveMode::Strip: return int64_t(k) * w;
        default: return 0;
    }
}

int64_t ExportLayout::CellY(int k, int h) const {
    return mode == SaveMode::SpriteSheet ? int64_t(k / std::max(columns, 1)) * h : 0;
}

ExportLayout LayoutExport(SaveMode mode, int w, int h, int n, int columns, bool specifycolumns) {
    ExportLayout l;
    l.mode = mode;
    w = std::max(w, 1);
    h = std::max(h, 1);
    n = std::max(n, 1);
    l.cells = n;
    switch (mode) {
        case SaveMode::SpriteSheet:
            if (specifycolumns) {
                l.columns = std::clamp(columns, 1, n);
                // Rounded up, so 10 frames in 4 columns take 3 rows.
                l.rows = (n + l.columns - 1) / l.columns;
                l.width = int64_t(l.columns) * w;
                l.height = int64_t(l.rows) * h;
                // The texture sizes are worked out in int, so only for a sheet that fits;
                // otherwise they stay 0.
                if (ExportSizeFits(l.width, l.height)) {
                    l.texturewidth = NextPowerOfTwo(int(l.width));
                    l.textureheight = NextPowerOfTwo(int(l.height));
                }
            } else {
                int sw = 0, sh = 0;
                // When no sheet size is found, ok stays false, and the size of a single row is
                // filled in so that the error message has numbers to show.
                if (!FitSheetSize(w, h, n, 0, sw, sh, l.columns, l.rows)) {
                    l.width = int64_t(w) * n;
                    l.height = h;
                    return l;
                }
                l.width = int64_t(l.columns) * w;
                l.height = int64_t(l.rows) * h;
                l.texturewidth = sw;
                l.textureheight = sh;
            }
            break;
        case SaveMode::Strip:
            l.columns = n;
            l.width = int64_t(n) * w;
            l.height = h;
            break;
        case SaveMode::Frames:
        case SaveMode::Gif:
            // Only one frame is in the picture at a time, whatever n is.
            l.cells = 1;
            l.width = w;
            l.height = h;
            break;
    }
    l.ok = ExportSizeFits(l.width, l.height);
    return l;
}

// --- file names ---------------------------------------------------------------------

namespace {

size_t NameStart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string PathExtension(std::string_view path) {
    const std::string_view name = path.substr(NameStart(path));
    const size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string WithExtension(std::string_view path, std::string_view extension) {
    std::string out(path);
    if (PathExtension(path) != extension) out += extension;
    return out;
}

std::string PathFolder(std::string_view path) {
    const size_t start = NameStart(path);
    if (start == 0) return {};
    // The trailing slash is dropped except for the root: "/out/a.png" gives "/out", but "/a.png"
    // gives "/".
    return std::string(path.substr(0, start == 1 ? 1 : start - 1));
}

std::string SheetExtension(int filterindex) {
    switch (filterindex) {
        case kFilterPNG: return ".png";
        case kFilterJPG: return ".jpg";
        case kFilterVPA: return ".vpa";
        case kFilterGIF: return ".gif";
        case kFilterTGA: return ".tga";
        default: return {};
    }
}

// For example, "/out/walk" with the PNG filter and k = 7 becomes "/out/walk0007.png".
std::string FrameFileName(std::string_view path, int filterindex, int k) {
    std::string full(path);
    if (filterindex == kFilterPNG || filterindex == kFilterJPG || filterindex == kFilterTGA)
        full = WithExtension(full, SheetExtension(filterindex));
    const size_t start = NameStart(full);
    const std::string extension = PathExtension(full);
    std::string stem = full.substr(start, full.size() - start - extension.size());
    // The number and extension follow the stem directly; nothing in it may
    // reach another folder.
    std::string safe;
    for (char c : stem)
        if (c != '/' && c != '\\') safe += c;
    // Repeats until no pair is left, since one pass over "a...." would still leave "a..".
    for (size_t at; (at = safe.find("..")) != std::string::npos;) safe.erase(at, 2);
    char number[16];
    // Four digits are a minimum: frame 12345 keeps all five.
    std::snprintf(number, sizeof number, "%04d", std::max(k, 0));
    std::string ext;
    for (char c : extension)
        if (c != '/' && c != '\\') ext += c;
    return full.substr(0, start) + safe + number + ext;
}

ExportWriter SheetWriterFor(std::string_view path) {
    const auto ends = [&](std::string_view e) { return path.size() >= e.size() && path.substr(path.size() - e.size()) == e; };
    if (ends(".png")) return ExportWriter::PNG;
    if (ends(".tga")) return ExportWriter::TGA;
    if (ends(".jpg")) return ExportWriter::JPEG;
    if (ends(".vpa")) return ExportWriter::VPA;
    if (ends(".gif")) return ExportWriter::GIF;
    return ExportWriter::None;
}

ExportWriter FrameWriterFor(std::string_view path) {
    const ExportWriter w = SheetWriterFor(path);
    // Sheet types that can't hold a separate frame here, VPA and GIF, turn into None, which
    // callers report as an error.
    return w == ExportWriter::PNG || w == ExportWriter::JPEG || w == ExportWriter::TGA ? w : ExportWriter::None;
}

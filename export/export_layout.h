#pragma once
// Where exported frames go: the layout of the output picture for each save
// mode, the names of the files and which writer writes them. No display and
// no files are touched here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class SaveMode { SpriteSheet = 0, Strip = 1, Frames = 2, Gif = 3 };

// The save mode of an option text; an unknown text counts as a sprite sheet.
SaveMode SaveModeOf(std::string_view text);

// Filters of the save dialog. Every mode but "Save as gif" offers the five
// types, by filter index: 0 PNG, 1 JPG, 2 VPA, 3 GIF, 4 TGA.
inline constexpr const char* kAnimationFilter =
    "PNG files (*.png)|*.png|JPG Files (*.jpg)|*.jpg|VPA Files (*.vpa)|*.vpa|GIF Files (*.gif)|*.gif|TGA Files "
    "(*.tga)|*.tga";
inline constexpr const char* kGifFilter = "GIF Files (*.gif)|*.gif";
inline constexpr int kFilterPNG = 0, kFilterJPG = 1, kFilterVPA = 2, kFilterGIF = 3, kFilterTGA = 4;
const char* SaveFilter(SaveMode mode);

// The largest output the export makes: a side the image library's writers all
// take, and 1 GiB of RGBA pixels. Larger layouts are refused before anything
// is allocated.
inline constexpr int64_t kMaxExportSide = 65500;
inline constexpr int64_t kMaxExportBytes = int64_t(1) << 30;
bool ExportSizeFits(int64_t width, int64_t height);

// The frames an export takes: every step-th recorded frame. Step and count
// below 1 count as 1.
struct ExportFrames {
    int step = 1;   // min(frame step, frames)
    int count = 1;  // ceil(frames / step)
};
ExportFrames ExportFrameCount(int frames, int framestep);

// How long each page of an animated GIF shows, in hundredths of a second, so
// that it plays at the effect's own speed: page k stands for the recorded
// frames from k x step up to the next page (or the last frame), each
// `framems` milliseconds of effect time. Each delay is at least
// kMinGifDelay (players slow down shorter ones), and they are rounded so
// that their running total stays with the effect's time.
inline constexpr int kMinGifDelay = 2;
std::vector<int> GifPageDelays(int frames, int framestep, double framems);

struct ExportLayout {
    SaveMode mode = SaveMode::SpriteSheet;
    int cells = 0;            // frames laid out (1 for frames saved one by one)
    int columns = 1, rows = 1;
    int64_t width = 0, height = 0;     // the output picture
    int texturewidth = 0, textureheight = 0;  // powers of two around a sheet; 0 for other modes
    bool ok = false;          // false when the sizes do not fit (see ExportSizeFits)

    // Where cell k goes, in pixels.
    int64_t CellX(int k, int w) const;
    int64_t CellY(int k, int h) const;
};

// n frames of w x h in a mode: a sheet of FitSheetSize's columns and rows, or
// of the given columns (at most n) when they are specified; a strip of n
// cells; one cell for frames and GIF pages written one by one.
ExportLayout LayoutExport(SaveMode mode, int w, int h, int n, int columns, bool specifycolumns);

// --- file names ---------------------------------------------------------------------

// The extension of a path's file name from its last dot ("" when it has none);
// dots in folder names do not count.
std::string PathExtension(std::string_view path);
// The path with the extension appended unless it already ends in it (case-sensitive).
std::string WithExtension(std::string_view path, std::string_view extension);
// The extension of the filter index for sheets and strips (".png", ".jpg", ".vpa", ".gif", ".tga").
std::string SheetExtension(int filterindex);
// The path of frame k saved separately: the path without its extension, the
// frame number in four digits and the extension. Filters 0, 1 and 4 add their
// extension first when the path lacks it; 2 and 3 keep the path's own. The
// frame's name never leaves the chosen folder: separators and ".." are taken
// out of it.
std::string FrameFileName(std::string_view path, int filterindex, int k);
// The folder part of a path ("" when it has none).
std::string PathFolder(std::string_view path);

enum class ExportWriter { None, PNG, JPEG, TGA, VPA, GIF };
// A sheet or strip: by the path's ending, ".png", ".tga", ".jpg", ".vpa", ".gif".
ExportWriter SheetWriterFor(std::string_view path);
// A frame saved separately: ".png", ".jpg" or ".tga".
ExportWriter FrameWriterFor(std::string_view path);

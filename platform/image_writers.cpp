/*
 * Turns pixmaps into encoded image bytes through FreeImage. The single-image encoder and the GIF
 * writer both start from a 32-bit bitmap made by ToBitmap32 and reduce it as the format needs.
 * Single images are saved to a memory stream, while GIF pages gather in a temporary file that
 * Finish closes, reads back and deletes. Bitmaps sit in Dib holders, so an early return still
 * frees them.
 */
#include "platform/image_writers.h"

#include <FreeImage.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/resources.h"

namespace {

// Owns one FreeImage bitmap and unloads it at the end of the scope. Copying is deleted because two
// owners would unload the same bitmap twice.
struct Dib {
    FIBITMAP* p = nullptr;
    explicit Dib(FIBITMAP* d = nullptr) : p(d) {}
    ~Dib() {
        if (p) FreeImage_Unload(p);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
};

// The pixmap as the library's 32-bit BGRA bitmap (its rows bottom up).
FIBITMAP* ToBitmap32(const Pixmap& src) {
    if (src.IsNull()) return nullptr;
    const Pixmap bgra = src.Format() == PixelFormat::BGRA8 ? src : src.Convert(PixelFormat::BGRA8);
    // FreeImage copies the bits into a bitmap of its own, so bgra may go away on return. The pitch
    // is passed because a window's rows lie further apart than its width suggests, and the final
    // TRUE says that the first row given is the top one.
    FIBITMAP* dib = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(bgra.PixelPtr()), bgra.Width(), bgra.Height(),
                                                 bgra.Pitch(), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                 FI_RGBA_BLUE_MASK, TRUE);
    return dib;
}

std::vector<uint8_t> Save(FIBITMAP* dib, FREE_IMAGE_FORMAT fif, int flags) {
    std::vector<uint8_t> out;
    FIMEMORY* mem = FreeImage_OpenMemory();
    if (!mem) return out;
    if (FreeImage_SaveToMemory(fif, dib, mem, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        // The acquired pointer belongs to the memory stream, so the bytes must be copied out
        // before the stream is closed.
        if (FreeImage_AcquireMemory(mem, &data, &size) && data) out.assign(data, data + size);
    }
    FreeImage_CloseMemory(mem);
    return out;
}

// Sets how long the page shows. The library keeps the time in milliseconds
// and writes it as hundredths, dropping the rest: whole tens of milliseconds
// come out as the hundredths meant.
bool SetFrameTime(FIBITMAP* dib, int hundredths) {
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return false;
    LONG ms = LONG(hundredths) * 10;
    const bool ok = FreeImage_SetTagKey(tag, "FrameTime") && FreeImage_SetTagType(tag, FIDT_LONG) &&
                    FreeImage_SetTagCount(tag, 1) && FreeImage_SetTagLength(tag, sizeof(ms)) &&
                    FreeImage_SetTagValue(tag, &ms) && FreeImage_SetMetadata(FIMD_ANIMATION, dib, "FrameTime", tag);
    // The bitmap keeps its own clone of the tag, so this one is deleted on success and failure
    // alike.
    FreeImage_DeleteTag(tag);
    return ok;
}

}  // namespace

std::vector<uint8_t> EncodeImageFile(const Pixmap& pixmap, ImageFileType type, int flags) {
    Dib dib(ToBitmap32(pixmap));
    if (!dib.p) return {};
    switch (type) {
        case ImageFileType::PNG: return Save(dib.p, FIF_PNG, flags);
        case ImageFileType::TGA:
            if (!FreeImage_PreMultiplyWithAlpha(dib.p)) return {};
            return Save(dib.p, FIF_TARGA, flags);
        case ImageFileType::JPEG: {
            Dib rgb(FreeImage_ConvertTo24Bits(dib.p));
            if (!rgb.p) return {};
            return Save(rgb.p, FIF_JPEG, flags);
        }
    }
    return {};
}

// The library builds a multi-page file only at a path: the pages go to a
// private temporary file that is read back and removed.
struct AnimatedGifWriter::Impl {
    std::string path;
    FIMULTIBITMAP* gif = nullptr;
    int pages = 0;

    // Cleans up after a writer dropped before Finish. Finish clears both members, so nothing is
    // closed or unlinked twice.
    ~Impl() {
        if (gif) FreeImage_CloseMultiBitmap(gif);
        if (!path.empty()) ::unlink(path.c_str());
    }
    bool Open() {
        if (gif) return true;
        std::error_code ec;
        std::string templ = (std::filesystem::temp_directory_path(ec) / "ve_gif_XXXXXX").string();
        if (ec) return false;
        // Fills in the X's of templ in place and creates the file, which reserves the name. The
        // descriptor is not needed, as FreeImage opens the file by path.
        const int fd = ::mkstemp(templ.data());
        if (fd < 0) return false;
        ::close(fd);
        path = templ;
        gif = FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), TRUE, FALSE, TRUE);
        return gif != nullptr;
    }
};

AnimatedGifWriter::AnimatedGifWriter() : impl_(std::make_unique<Impl>()) {}
AnimatedGifWriter::~AnimatedGifWriter() = default;

int AnimatedGifWriter::Pages() const { return impl_->pages; }

bool AnimatedGifWriter::AddPage(const Pixmap& pixmap, int delay) {
    if (!impl_->Open()) return false;
    Dib dib(ToBitmap32(pixmap));
    if (!dib.p) return false;
    Dib rgb(FreeImage_ConvertTo24Bits(dib.p));
    if (!rgb.p) return false;
    Dib quantised(FreeImage_ColorQuantize(rgb.p, FIQ_WUQUANT));
    if (!quantised.p) return false;
    if (!SetFrameTime(quantised.p, std::clamp(delay, 0, kMaxGifDelay))) return false;
    FreeImage_AppendPage(impl_->gif, quantised.p);
    ++impl_->pages;
    return true;
}

std::vector<uint8_t> AnimatedGifWriter::Finish() {
    if (!impl_->gif || impl_->pages == 0) return {};
    // Closing is what completes the GIF on disk, so it has to come before the read. FreeImage
    // frees the handle here, hence the null that follows.
    const bool closed = FreeImage_CloseMultiBitmap(impl_->gif) != 0;
    impl_->gif = nullptr;
    std::vector<uint8_t> bytes;
    if (!closed || !ReadFileBytes(impl_->path, bytes)) bytes.clear();
    ::unlink(impl_->path.c_str());
    impl_->path.clear();
    return bytes;
}

/*
 * Keeps the pixels of image frames in step with their OpenGL textures and holds the pointer to the
 * renderer in use. The factories fill parallel arrays of pixels, texture names and dirty flags,
 * one slot per frame, without calling OpenGL; Texture later creates or uploads what a draw needs.
 * Lock sets a frame's flag so that the next Texture call uploads it again. The destructor just
 * queues texture names, and FlushOrphanTextures deletes them.
 */
#include "platform/renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <mutex>

#include "platform/recording_renderer.h"

namespace {
// Textures of images freed while no context may be current; deleted at the next draw.
std::vector<unsigned>& OrphanTextures() {
    static std::vector<unsigned> orphans;
    return orphans;
}
}  // namespace

void FlushOrphanTextures() {
    auto& orphans = OrphanTextures();
    if (!orphans.empty()) {
        glDeleteTextures(GLsizei(orphans.size()), orphans.data());
        orphans.clear();
    }
}

std::shared_ptr<RendererImage> RendererImage::FromPixmap(const Pixmap& pixmap, int flags) {
    return FromPixmap(pixmap.Convert(PixelFormat::RGBA8), flags);
}

std::shared_ptr<RendererImage> RendererImage::FromPixmap(Pixmap&& pixmap, int flags) {
    if (pixmap.IsNull()) return nullptr;
    std::shared_ptr<RendererImage> img(new RendererImage);
    img->width_ = pixmap.Width();
    img->height_ = pixmap.Height();
    img->flags_ = flags;
    // A decoded picture is handed over, so that it is held once, not twice.
    if (pixmap.Format() == PixelFormat::RGBA8 && pixmap.Unshared()) img->frames_.push_back(std::move(pixmap));
    else img->frames_.push_back(pixmap.Convert(PixelFormat::RGBA8));
    img->textures_.assign(1, 0);
    img->dirty_.assign(1, true);
    return img;
}

std::shared_ptr<RendererImage> RendererImage::Load(const std::string& path, int flags) {
    return FromPixmap(Pixmap::Load(path), flags);
}

std::shared_ptr<RendererImage> RendererImage::LoadAnim(const Pixmap& pixmap, int cell_w, int cell_h, int first,
                                                       int count, int flags) {
    if (pixmap.IsNull() || cell_w <= 0 || cell_h <= 0 || first < 0 || count < 1) return nullptr;
    int cols = pixmap.Width() / cell_w, rows = pixmap.Height() / cell_h;
    // Computed in 64 bits so that neither side overflows. A 100x64 strip of 32x32 cells has 3
    // columns and 2 rows, the last 4 pixels of a row being ignored: first 4 with count 2 passes,
    // count 3 is refused.
    if (int64_t(first) + count > int64_t(cols) * rows) return nullptr;
    std::shared_ptr<RendererImage> img(new RendererImage);
    img->width_ = cell_w;
    img->height_ = cell_h;
    img->flags_ = flags;
    Pixmap rgba = pixmap.Convert(PixelFormat::RGBA8);
    // With 3 columns, cell 4 of 32x32 starts at (32, 32). cols cannot be zero here: a grid without
    // cells has failed the check above.
    for (int i = first; i < first + count; ++i)
        img->frames_.push_back(rgba.Window((i % cols) * cell_w, (i / cols) * cell_h, cell_w, cell_h).Copy());
    img->textures_.assign(img->frames_.size(), 0);
    img->dirty_.assign(img->frames_.size(), true);
    return img;
}

RendererImage::~RendererImage() {
    for (unsigned t : textures_)
        if (t) OrphanTextures().push_back(t);
}

Pixmap RendererImage::Lock(int frame) {
    if (frame < 0 || frame >= Frames()) return {};
    // Texture clears this flag after an upload, so writes made later through a kept pixmap need
    // another Lock to be seen.
    dirty_[size_t(frame)] = true;
    return frames_[size_t(frame)];
}

unsigned RendererImage::Texture(int frame) {
    if (frame < 0 || frame >= Frames()) return 0;
    size_t i = size_t(frame);
    if (!textures_[i]) {
        GLuint t = 0;
        glGenTextures(1, &t);
        textures_[i] = t;
        dirty_[i] = true;
    }
    glBindTexture(GL_TEXTURE_2D, textures_[i]);
    if (dirty_[i]) {
        const Pixmap& p = frames_[i];
        // Default flags or a set lowest bit filter; kImageSizeProbe alone gives nearest.
        GLint filter = (flags_ == kDefaultImageFlags || (flags_ & 1)) ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row length counts pixels, so the byte pitch is divided by 4: 512 bytes are 128 pixels.
        // It is put back to 0 below because it is context state that other uploads would inherit.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, p.Pitch() / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.Width(), p.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, p.PixelPtr());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        dirty_[i] = false;
    }
    return textures_[i];
}

namespace {
Renderer2D* g_current = nullptr;
}

Renderer2D& CurrentRenderer() {
    static RecordingRenderer fallback;
    // The pointer is not owned: whoever set it must reset it before destroying that renderer.
    return g_current ? *g_current : fallback;
}

void SetCurrentRenderer(Renderer2D* renderer) { g_current = renderer; }

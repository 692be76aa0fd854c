// The library's image lists: which picture goes where, in which order.
#include <iterator>

#include "document/library_tree.h"
#include "document/model.h"
#include "document/ports.h"
#include "platform/resources.h"

namespace {

constexpr int kLargeSide = 32, kSmallSide = 16;

// The fixed tree images, in list order.
constexpr const char* kFixedImages[] = {"folder16.png",   "effect.png",           "supereffect.png",
                                        "particle.png",   "checkbox_checked.png", "checkbox_unchecked.png"};

// An embedded picture at the given size; transparent when it cannot be had,
// so that the indices after it stay where they belong.
Pixmap Embedded(const char* name, int side) {
    Pixmap p = Pixmap::Load(ResourcePath(name));
    if (p.IsNull()) {
        Pixmap empty(side, side);
        empty.Clear(0);
        return empty;
    }
    p = p.Convert(PixelFormat::RGBA8);
    return p.Width() == side && p.Height() == side ? p : p.Resize(side, side);
}

}  // namespace

Pixmap ParticleImageList::LargeThumbnail(const TAnimImage& shape) {
    if (shape.frames != 1) return Embedded("movie.png", kLargeSide);
    if (!shape.Image || shape.Image->Frames() < 1 || shape.Image->Width() < 1 || shape.Image->Height() < 1) {
        Pixmap empty(kLargeSide, kLargeSide);
        empty.Clear(0);
        return empty;
    }
    return shape.Image->FramePixmap(0).Convert(PixelFormat::RGBA8).Resize(kLargeSide, kLargeSide);
}

Pixmap ParticleImageList::SmallThumbnail(const Pixmap& large) {
    Pixmap small = large.Convert(PixelFormat::RGBA8).Resize(kSmallSide, kSmallSide);
    return invertimage(small);
}

Pixmap& ParticleImageList::invertimage(Pixmap& image) {
    if (image.IsNull()) return image;
    // The colour bytes come first in every format; alpha, where there is one, is last.
    const int n = BytesPerPixel(image.Format());
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* p = image.PixelPtr(0, y);
        for (int x = 0; x < image.Width(); ++x, p += n)
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(255 - p[c]);
    }
    return image;
}

ParticleImageList::Indices ParticleImageList::addImage(const TAnimImage& shape) {
    const Pixmap large = LargeThumbnail(shape);
    Indices at;
    at.largeindex = AddLargeImage(large);
    at.smallindex = AddSmallImage(SmallThumbnail(large));
    return at;
}

void ParticleImageList::initImagelist(std::vector<TAnimImagePtr>& shapes) {
    ClearLists();
    shapelist = &shapes;
    for (const TAnimImagePtr& shape : shapes) {
        if (!shape) continue;
        const Indices at = addImage(*shape);
        shape->largeindex = at.largeindex;
        shape->smallindex = at.smallindex;
    }
    int* const fixed[] = {&folder_icon,  &effect_icon,           &supereffect_icon,
                          &particle_icon, &checkbox_checked_icon, &checkbox_unchecked_icon};
    for (size_t i = 0; i < std::size(kFixedImages); ++i) *fixed[i] = AddSmallImage(Embedded(kFixedImages[i], kSmallSide));
    SetTreeEffectIcons(effect_icon, supereffect_icon);
}

void ShapesView::BuildImageLists(tEffectslibrary& library) {
    library.Create();
    library.imagelist->initImagelist(library.shapelist);
}

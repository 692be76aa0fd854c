// The library's image lists: which picture goes where, in which order.
#include <iterator>

#include "document/library_tree.h"
#include "document/model.h"
#include "document/ports.h"

ParticleImageList::Indices ParticleImageList::addImage(const TAnimImage& shape) {
    (void)shape;
    Indices at;
    at.largeindex = AddLargeImage(Pixmap());
    at.smallindex = AddSmallImage(Pixmap());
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
    for (int* index : fixed) *index = AddSmallImage(Pixmap());
    SetTreeEffectIcons(effect_icon, supereffect_icon);
}

void EditorView::BuildImageLists(tEffectslibrary& library) {
    library.Create();
    library.imagelist->initImagelist(library.shapelist);
}

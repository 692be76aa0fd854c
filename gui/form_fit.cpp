/*
 * Keeps windows and controls from being smaller than their contents need, with width and height
 * treated separately.
 */
#include "gui/form_fit.h"

#include <wx/sizer.h>
#include <wx/window.h>

#include <algorithm>

void SetSizerGrowing(wxWindow& window, wxSizer* sizer) {
    window.SetSizer(sizer);
    const wxSize least = sizer->GetMinSize();
    window.SetMinClientSize(least);
    const wxSize client = window.GetClientSize();
    // A 300x500 client area with a 400x200 minimum becomes 400x500.
    if (client.x < least.x || client.y < least.y)
        window.SetClientSize(std::max(client.x, least.x), std::max(client.y, least.y));
    window.Layout();
}

void SetMinSizeFitting(wxWindow& control, int width, int height) {
    const wxSize best = control.GetBestSize();
    control.SetMinSize(wxSize(std::max(width, best.x), std::max(height, best.y)));
}

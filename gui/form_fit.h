#pragma once
// Forms are laid out for a size the toolkit's controls may not fit in.
class wxSizer;
class wxWindow;

// The sizer becomes the window's; the window grows (never shrinks) until
// every control shows, and is laid out.
void SetSizerGrowing(wxWindow& window, wxSizer* sizer);
// The control keeps at least the form's size, and gets more where the
// toolkit needs more to draw it whole (a spin control's buttons, a button's
// padding): squeezed below that, it is clipped and the toolkit complains.
void SetMinSizeFitting(wxWindow& control, int width, int height);

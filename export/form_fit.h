#pragma once
// Forms are laid out for a size the toolkit's controls may not fit in.
class wxSizer;
class wxWindow;

// The sizer becomes the window's; the window grows (never shrinks) until
// every control shows, and is laid out.
void SetSizerGrowing(wxWindow& window, wxSizer* sizer);

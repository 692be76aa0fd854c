#pragma once
// The property tabs' controls on wx: each shows its part of its tab's view
// (document/tab_view.h), raising no change events, and a number field is read
// as the tabs read it.
#include <cstddef>

#include "document/tab_view.h"

class wxTextCtrl;
class wxWindow;

// Shows the parts the view sets; true when a label took a new text (its
// neighbours may move).
bool ShowControlView(wxWindow& control, const ControlView& view);

// Every control of the view that has a window (`window` gives null for none);
// true when a label took a new text.
template <class Control, std::size_t N, class WindowOf>
bool ShowTabView(const TabView<Control, N>& view, WindowOf window) {
    bool relabelled = false;
    for (std::size_t i = 0; i < N; ++i)
        if (wxWindow* control = window(Control(i))) relabelled |= ShowControlView(*control, view.controls[i]);
    return relabelled;
}

// The field's text as an integer (NumberFieldValue).
int NumberInField(const wxTextCtrl& field);

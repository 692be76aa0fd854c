#pragma once
// The "Effect" tab's controls on wx: the window that shows each control of
// the page's view (document/effect_props.h) and the view applied to them.
#include "document/effect_props.h"

class MainWindow;
class wxWindow;

// The window of a control; null before the page is built.
wxWindow* EffectTabWindow(MainWindow& window, EffectControl control);

// The controls take what the view sets, raising no change events.
void ShowEffectTabView(MainWindow& window, const EffectTabView& view);

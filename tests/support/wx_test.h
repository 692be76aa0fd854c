#pragma once
// Helpers for tests that run with wx under Xvfb.
class wxWindow;

// Number of wx asserts seen; the handler logs them instead of opening a dialog.
int& WxTestAssertCount();
// Pumps events until the window is shown with at least the given client size.
bool WaitShown(wxWindow* win, int min_w = 1, int min_h = 1);
void PumpEvents(int rounds = 3);

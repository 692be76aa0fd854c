#pragma once
// The "Particle" tab's controls on wx: the window that shows each control of
// the page's view (document/particle_props.h) and the view applied to them.
#include "document/particle_props.h"

class MainWindow;
class wxWindow;

// The window of a control; null before the page is built.
wxWindow* ParticleTabWindow(MainWindow& window, ParticleControl control);

// The controls take what the view sets, raising no change events.
void ShowParticleTabView(MainWindow& window, const ParticleTabView& view);

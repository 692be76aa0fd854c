#pragma once
// Writing an exported picture with the writer its name chose. Every file is
// written to a temporary file beside it and renamed over it.
#include <string>

#include "export/export_layout.h"
#include "platform/pixmap.h"

// A sheet or strip (sheet true: JPEG at its best quality) or one frame saved
// separately (JPEG at the default quality). ".vpa" files carry the frame
// size and count. False when nothing could be written.
bool WriteExportPicture(const std::string& path, ExportWriter writer, const Pixmap& pixmap, bool sheet,
                        int framewidth, int frameheight, int framecount);

#pragma once
// Grabs a shown window from the screen and saves it as a test artefact.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/window.h>

#include <filesystem>
#include <string>

// The window's pixels as on screen, saved as VE_ARTEFACT_DIR/<name>; an
// empty image when the grab or the save fails (the test fails too).
inline wxImage SaveWindowShot(wxWindow* win, const std::string& name) {
    const wxRect rect = win->GetScreenRect();
    wxBitmap shot(rect.width, rect.height, 24);
    {
        wxScreenDC screen;
        wxMemoryDC mem(shot);
        if (!mem.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y)) {
            ADD_FAILURE() << "the screen grab failed";
            return {};
        }
    }
    std::filesystem::create_directories(VE_ARTEFACT_DIR);
    const std::filesystem::path out = std::filesystem::path(VE_ARTEFACT_DIR) / name;
    if (!shot.SaveFile(wxString(out.string()), wxBITMAP_TYPE_PNG)) {
        ADD_FAILURE() << "cannot save " << out;
        return {};
    }
    return shot.ConvertToImage();
}

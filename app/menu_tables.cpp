#include "app/menu_tables.h"

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/toolbar.h>

#include <vector>

#include "platform/resources.h"

namespace {

constexpr MenuRow Item(int id, std::string_view label, std::string_view help = {},
                       std::string_view bitmap = {}) {
    MenuRow r;
    r.id = id;
    r.label = label;
    r.help = help;
    r.bitmap = bitmap;
    return r;
}
constexpr MenuRow Check(int id, std::string_view label, std::string_view help = {}) {
    MenuRow r = Item(id, label, help);
    r.kind = MenuRowKind::Check;
    return r;
}
constexpr MenuRow Sep() {
    MenuRow r;
    r.kind = MenuRowKind::Separator;
    return r;
}
constexpr MenuRow Sub(std::string_view label, std::span<const MenuRow> rows, std::string_view help = {}) {
    MenuRow r = Item(0, label, help);
    r.kind = MenuRowKind::Submenu;
    r.submenu = rows;
    return r;
}
constexpr MenuRow Disabled(MenuRow r) {
    r.enabled = false;
    return r;
}
constexpr MenuRow Checked(MenuRow r) {
    r.checked = true;
    return r;
}

// ---------------------------------------------------------------------------
// File

constexpr MenuRow kImportOptionsRows[] = {
    Check(CmdId::ImportGreyscale, "&Greycale", "Import shapes as greyscale images"),
    Check(CmdId::ImportFullColour, "&Full Colour", "Import shapes as full colour images"),
};

constexpr MenuRow kFileRows[] = {
    Item(CmdId::New, "&New\tCTRL+N", "New particle library", "new16.png"),
    Item(CmdId::Open, "&Open Library...\tCTRL+O", "Open a particle library", "open16.png"),
    Item(CmdId::Import, "&Import Library...\tCTRL+I", "Import a particle library", "import16.png"),
    Sub("Recent Files", {}),  // items 6089-6092 come from the recent-files list
    Sep(),
    Item(CmdId::Save, "&Save\tCTRL+S", "Save library", "save16.png"),
    Item(CmdId::SaveAs, "&Save as..\tCTRL+SHIFT+S", "Save library as...", "save16.png"),
    Item(CmdId::Export, "&Export..\tCTRL+E", "Export library...", "export16.png"),
    Sep(),
    Check(CmdId::ExampleLibrary, "Load Examples on Startup",
          "Check to automatically load the example effects on sartup"),
    Sep(),
    Sub("Import Options", kImportOptionsRows),
    Item(CmdId::ImportAnimation, "Import &Animation\tCTRL+SHIFT+ALT+I", "Load a particle shape animation",
         "importanimshape16.png"),
    Item(CmdId::ImportShape, "Import &Shape\tCTRL+SHIFT+I", "Load a particle shape", "shape.png"),
    Sep(),
    Item(CmdId::Exit, "E&xit\tALT+F4", "Exit Program", "exit16.png"),
};

// ---------------------------------------------------------------------------
// Edit and the library tree's pop-up

constexpr MenuRow kEditRows[] = {
    Disabled(Item(CmdId::Undo, "Undo\tCTRL+Z", {}, "undo16.png")),
    Disabled(Item(CmdId::Redo, "Redo\tCTRL+SHIFT+Z", {}, "redo16.png")),
    Sep(),
    Item(CmdId::Cut, "Cut\tCTRL+X", {}, "cut16.png"),
    Item(CmdId::Copy, "Copy\tCTRL+C", {}, "copy16.png"),
    Item(CmdId::Paste, "Paste\tCTRL+V", {}, "paste16.png"),
    Item(CmdId::Clone, "Clone\tCTRL+SHIFT+C", "Clone Selected Effect/Emitter", "clone16.png"),
    Disabled(Item(CmdId::Rename, "Rename", "Rename selected folder/emitter/effect")),
    Sep(),
    Item(CmdId::MoveUp, "Move Up\tCTRL+]", "Move the selected effect/emitter/folder up", "uparrow16.png"),
    Item(CmdId::MoveDown, "Move Down\tCTRL+[", "Move the selected effect/emitter/folder down", "downarrow16.png"),
    Sep(),
    Item(CmdId::AddEffect, "Add Effect", "Add a new effect to library or selected emitter/folder", "effect.png"),
    Item(CmdId::AddSuperEffect, "Add Super Effect",
         "Add a new effect to library that can contain multiple effects combined into one", "supereffect.png"),
    Disabled(Item(CmdId::AddEmitter, "Add Emitter", "Add a new emitter to selected effect", "particle.png")),
    Item(CmdId::AddFolder, "Add Folder", "Add a new folder to the library", "folder16.png"),
    Sep(),
    Item(CmdId::Delete, "Delete\tCTRL+D", "Delete Selected Effect/Emitter", "delete16.png"),
    Sep(),
    Check(CmdId::HideEmitters, "Hide Unselected Emitters\tCTRL+H",
          "When selecting an emitters, this will toggle whether the rest of the effect will show or not"),
    Item(CmdId::AnimationProperties, "Animation Properties\tCTRL+A", "Open the animation controls and exporter",
         "movie16.png"),
};

constexpr MenuRow kTreePopupRows[] = {
    Item(CmdId::Cut, "Cut\tCTRL+X", {}, "cut16.png"),
    Item(CmdId::Copy, "Copy\tCTRL+C", {}, "copy16.png"),
    Item(CmdId::Paste, "Paste\tCTRL+V", {}, "paste16.png"),
    Item(CmdId::Clone, "Clone\tCTRL+SHIFT+C", "Clone Selected Effect/Emitter", "clone16.png"),
    Item(CmdId::Rename, "Rename", "Rename selected folder/emitter/effect"),
    Sep(),
    Item(CmdId::MoveUp, "Move Up\tCTRL+]", "Move the selected effect/emitter/folder up", "uparrow16.png"),
    Item(CmdId::MoveDown, "Move Down\tCTRL+[", "Move the selected effect/emitter/folder down", "downarrow16.png"),
    Sep(),
    Item(CmdId::AddEffect, "Add Effect", "Add a new effet to library or selected emitter/folder", "effect.png"),
    Item(CmdId::AddSuperEffect, "Add Super Effect",
         "Add a new effet to library that can contain multiple effects combined into one"),
    Item(CmdId::AddEmitter, "Add Emitter", "Add a new emitter to selected effect", "particle.png"),
    Item(CmdId::AddFolder, "Add Folder", "Add a new folder to the library", "folder16.png"),
    Sep(),
    Item(CmdId::Delete, "Delete\tCTRL+D", "Delete Selected Effect/Emitter", "delete16.png"),
    Sep(),
    Check(CmdId::HideEmittersPopup, "Hide Unselected Emitters\tCTRL+H",
          "When selecting an emitters, this will toggle whether the rest of the effect will show or not"),
    Item(CmdId::AnimationProperties, "Animation Properties\tCTRL+A", "Open the animation controls and exporter",
         "movie16.png"),
};

// ---------------------------------------------------------------------------
// Help

constexpr MenuRow kHelpRows[] = {
    Item(CmdId::Help, "&Help", "Get Help Online", "help.png"),
    Item(CmdId::About, "&About", {}, "about.png"),
};

// ---------------------------------------------------------------------------
// Preview

constexpr MenuRow kBackgroundRows[] = {
    Checked(Check(CmdId::BgBlack, "Black\tCTRL+1", "Change the background colour to black")),
    Check(CmdId::Bg25Grey, "25% Grey\tCTRL+2", "Change the background colour to dark grey"),
    Check(CmdId::Bg50Grey, "50% Grey\tCTRL+3", "Change the background colour to grey"),
    Check(CmdId::Bg75Grey, "75% Grey\tCTRL+4", "Change the background colour to light grey"),
    Check(CmdId::BgWhite, "White\tCTRL+5", "Change the background colour to white"),
    Check(CmdId::BgCheckered, "Checkered\tCTRL+6", "Use a chequered background"),
    Check(CmdId::BgUsePicture, "Use Picture\tCTRL+7", "Use a picture for the background"),
    Sep(),
    Item(CmdId::LoadPicture, "Load Picture...", "Load a picture to use for the background"),
};

constexpr MenuRow kZoomRows[] = {
    Check(CmdId::Zoom25, "25%\tF1", "Set the zoom level to 25%"),
    Check(CmdId::Zoom50, "50%\tF2", "Set the zoom level to 50%"),
    Check(CmdId::Zoom75, "75%\tF3", "Set the zoom level to 75%"),
    Checked(Check(CmdId::Zoom100, "100%\tF4", "Set the zoom level to 100%")),
    Check(CmdId::Zoom150, "150%\tF5", "Set the zoom level to 150%"),
    Check(CmdId::Zoom200, "200%\tF6", "Set the zoom level to 200%"),
    Check(CmdId::Zoom300, "300%\tF7", "Set the zoom level to 300%"),
    Check(CmdId::Zoom500, "500%\tF8", "Set the zoom level to 500%"),
};

constexpr MenuRow kUpsRows[] = {
    Checked(Check(CmdId::Ups30, "30", "30 Updates per second")),
    Check(CmdId::Ups60, "60", "60 Updates per second"),
    Check(CmdId::Ups120, "120", "120 Updates per second"),
    Check(CmdId::Ups200, "200", "200 Updates per second"),
};

constexpr MenuRow kAutoplayRows[] = {
    Check(CmdId::Autoplay1s, "1 Second", "Repeats the effect automatically every 1 second"),
    Check(CmdId::Autoplay2s, "2 Second", "Repeats the effect automatically every 2 seconds"),
    Checked(Check(CmdId::Autoplay5s, "5 Second", "Repeats the effect automatically every 5 seconds")),
    Check(CmdId::Autoplay10s, "10 Second", "Repeats the effect automatically every 10 seconds"),
    Check(CmdId::AutoplayDisabled, "Disabled", "Switches off auto replay of the effect"),
};

constexpr MenuRow kUpdateModeRows[] = {
    Check(CmdId::Precise, "Precise", "Use precise mode"),
    Checked(Check(CmdId::Fast, "Fast", "Use compiled mode")),
};

constexpr MenuRow kPreviewRows[] = {
    Sub("Background Color", kBackgroundRows),
    Sub("Zoom", kZoomRows),
    Sub("Updates per Second", kUpsRows,
        "Higher allows greater accurracy but more demand on the CPU, 30 is enough in most cases"),
    Sub("Autoplay Effect", kAutoplayRows,
        "Choose how often the effect should automatically play in the preview window"),
    Sep(),
    Disabled(Item(CmdId::CreateIcon, "Create Icon\tF10", "Create an icon for the tree view", "camera.png")),
    Check(CmdId::Pause, "Pause\tCTRL+P", "Toggle pause"),
    Checked(Check(CmdId::Tween, "Use Render Tweening\tCTRL+T", "Toggles whether the preview uses render tweening")),
    Check(CmdId::SyncRefreshRate, "Sync Refresh Rate", "Caps the frame rate to the monitor refresh rate"),
    Check(CmdId::HideStats, "Hide Stats\tCTRL+H",
          "Toggles whether the status bar shows paticles in use and FPS info"),
    Sep(),
    Sub("Update Mode", kUpdateModeRows, "Select the update mode for the preview"),
};

// ---------------------------------------------------------------------------
// History pop-up

constexpr MenuRow kHistoryPopupRows[] = {
    Item(CmdId::ClearHistory, "Clear History", "Empties the history list for this effect"),
    Sep(),
    Item(CmdId::HistoryNewEffect, "New Effect", "Creates a new effect from this history item"),
};

// ---------------------------------------------------------------------------
// Shapes pop-up

constexpr MenuRow kShapesPopupRows[] = {
    Item(CmdId::AssignShape, "Assign Shape"),
    Item(CmdId::CreateEffectFromShape, "Create Effect from Shape"),
    Item(CmdId::ClearUnusedShapes, "Clear Unused Shapes"),
    Sep(),
    Item(CmdId::ImportShape, "Import Shape"),
    Item(CmdId::ImportAnimation, "Import Animation"),
    Sep(),
    Item(CmdId::DeleteShape, "Delete"),
};

constexpr MenuBarEntry kMenuBar[] = {
    {"&File", kFileRows},
    {"&Edit", kEditRows},
    {"&Preview", kPreviewRows},
    {"&Help", kHelpRows},
};

// ---------------------------------------------------------------------------
// Toolbar

constexpr ToolRow Tool(int id, std::string_view tooltip, std::string_view longHelp, std::string_view bitmap) {
    ToolRow r;
    r.id = id;
    r.tooltip = tooltip;
    r.longHelp = longHelp;
    r.bitmap = bitmap;
    return r;
}
constexpr ToolRow ToolSep() {
    ToolRow r;
    r.separator = true;
    return r;
}

constexpr ToolRow kToolbarRows[] = {
    Tool(CmdId::New, "New Library", "Create new library and erase the current one", "new.png"),
    Tool(CmdId::Open, "Open Library", "Open a new library", "open.png"),
    Tool(CmdId::Import, "Import Library", "Import effects from another library", "import.png"),
    Tool(CmdId::Save, "Save Library", "Save the library", "save.png"),
    Tool(CmdId::Export, "Export Library", "Export the library", "export.png"),
    ToolSep(),
    Tool(CmdId::Cut, "Cut", "Cut effect/emitter to clipboard", "cut.png"),
    Tool(CmdId::Copy, "Copy", "Copy effect/emitter to clipboard", "copy.png"),
    Tool(CmdId::Paste, "Paste", "Paste effect/emitter", "paste.png"),
    Tool(CmdId::Clone, "Clone", "Clone effect/emitter", "clone.png"),
    Tool(CmdId::Delete, "Delete", "Delete effect/emitter", "delete.png"),
    ToolSep(),
    Tool(CmdId::MoveUp, "Move Up", "Move the effect/emitter/folder up", "uparrow.png"),
    Tool(CmdId::MoveDown, "Move Down", "Move the effect/emitter/folder Down", "downarrow.png"),
};

wxString Text(std::string_view s) { return wxString::FromUTF8(s.data(), s.size()); }

}  // namespace

std::span<const MenuRow> FileMenuRows() { return kFileRows; }
std::span<const MenuRow> EditMenuRows() { return kEditRows; }
std::span<const MenuRow> TreePopupMenuRows() { return kTreePopupRows; }
std::span<const MenuRow> HelpMenuRows() { return kHelpRows; }
std::span<const MenuRow> PreviewMenuRows() { return kPreviewRows; }
std::span<const MenuRow> HistoryPopupMenuRows() { return kHistoryPopupRows; }
std::span<const MenuRow> ShapesPopupMenuRows() { return kShapesPopupRows; }
std::span<const MenuBarEntry> MenuBarEntries() { return kMenuBar; }
std::span<const ToolRow> ToolbarRows() { return kToolbarRows; }

wxBitmap LoadResourceBitmap(std::string_view name) {
    std::vector<uint8_t> bytes;
    if (name.empty() || !ReadFileBytes(ResourcePath(name), bytes, size_t(16) << 20)) return wxBitmap();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}

wxMenu* BuildMenu(std::span<const MenuRow> rows) {
    auto* menu = new wxMenu;
    for (const MenuRow& row : rows) {
        switch (row.kind) {
            case MenuRowKind::Separator:
                menu->AppendSeparator();
                continue;
            case MenuRowKind::Submenu:
                menu->AppendSubMenu(BuildMenu(row.submenu), Text(row.label), Text(row.help));
                continue;
            case MenuRowKind::Normal:
            case MenuRowKind::Check:
                break;
        }
        const wxItemKind kind = row.kind == MenuRowKind::Check ? wxITEM_CHECK : wxITEM_NORMAL;
        auto* item = new wxMenuItem(menu, row.id, Text(row.label), Text(row.help), kind);
        // The bitmap must be set before the item is inserted.
        if (!row.bitmap.empty()) {
            wxBitmap bmp = LoadResourceBitmap(row.bitmap);
            if (bmp.IsOk()) item->SetBitmap(bmp);
        }
        menu->Append(item);
        if (!row.enabled) item->Enable(false);
        if (row.checked) item->Check(true);
    }
    return menu;
}

void AddToolbarTools(wxToolBar* toolbar) {
    for (const ToolRow& row : ToolbarRows()) {
        if (row.separator) {
            toolbar->AddSeparator();
            continue;
        }
        wxBitmap bmp = LoadResourceBitmap(row.bitmap);
        if (!bmp.IsOk()) bmp = wxBitmap(16, 16);
        toolbar->AddTool(row.id, Text(row.tooltip), bmp, wxNullBitmap, wxITEM_NORMAL, Text(row.tooltip),
                         Text(row.longHelp));
    }
}

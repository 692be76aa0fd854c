/*
 * Turns the command rows into menus, pop-ups and a toolbar. On first use the rows are sorted into
 * one layout per place, with separators between groups, and kept for the life of the program; the
 * accessors hand out views into that storage. BuildMenu and AddToolbarTools then create the
 * wxWidgets objects from those views, loading icons from PNG resources. Since the layouts refer to
 * each other through spans, they must not change once built.
 */
#include "app/menu_tables.h"

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/resources.h"

namespace {

constexpr bool IsPopup(Place place) {
    return place == Place::TreePopup || place == Place::HistoryPopup || place == Place::ShapesPopup;
}

// Where a row shows in a menu, and how: a pop-up's look wins over the menu bar's.
struct Entry {
    MenuSpot spot;
    size_t index;  // the row's
    const CommandRow* row;
};

// Starts from the menu bar's version of the row and, for a pop-up, replaces only what its look
// sets. An optional that holds an empty string still wins, so a pop-up can blank a bitmap; only an
// unset one falls back to the row.
MenuRow ItemOf(const CommandRow& row, bool popup) {
    MenuRow item;
    item.kind = row.kind == CommandKind::Check ? MenuRowKind::Check : MenuRowKind::Normal;
    item.id = row.id;
    item.label = row.label;
    item.help = row.help;
    item.bitmap = row.bitmap;
    item.enabled = row.enabled;
    item.checked = row.checked;
    if (!popup) return item;
    const PopupLook& look = row.popupLook;
    if (look.id) item.id = look.id;
    item.label = look.label.value_or(item.label);
    item.help = look.help.value_or(item.help);
    item.bitmap = look.bitmap.value_or(item.bitmap);
    item.enabled = true;
    return item;
}

// Every menu's items, laid out once from the rows; a submenu's are laid out
// before the item that opens it points at them.
class Layouts {
public:
    Layouts() {
        // Starts at 1 to skip Place::None, the spot of every row that has no place in a menu;
        // laying it out would gather all of those.
        for (size_t p = 1; p < size_t(Place::Count); ++p) LayOut(Place(p));
        std::vector<const CommandRow*> tools;
        for (const CommandRow& row : CommandRows()) {
            if (row.tool.group >= 0) tools.push_back(&row);
        }
        // Stability keeps tools of equal group and order in row order.
        std::stable_sort(tools.begin(), tools.end(), [](const CommandRow* a, const CommandRow* b) {
            if (a->tool.group != b->tool.group) return a->tool.group < b->tool.group;
            return a->tool.order < b->tool.order;
        });
        for (size_t i = 0; i < tools.size(); ++i) {
            const CommandRow& row = *tools[i];
            // A separator goes in only where the group changes: groups 0, 0, 2 give tool, tool,
            // separator, tool, with none at either end.
            if (i > 0 && tools[i - 1]->tool.group != row.tool.group) toolbar_.push_back(ToolRow{true, 0, {}, {}, {}});
            toolbar_.push_back(ToolRow{false, row.id, row.tool.tooltip, row.tool.longHelp, row.tool.bitmap});
        }
        // Taken last, because Of returns a span and a vector that grew afterwards could move its
        // items.
        menuBar_ = {{{"&File", Of(Place::File)},
                     {"&Edit", Of(Place::Edit)},
                     {"&Preview", Of(Place::Preview)},
                     {"&Help", Of(Place::Help)}}};
    }

    std::span<const MenuRow> Of(Place place) const { return menus_[size_t(place)]; }
    std::span<const MenuBarEntry> MenuBar() const { return menuBar_; }
    std::span<const ToolRow> Toolbar() const { return toolbar_; }

private:
    void LayOut(Place place) {
        std::vector<MenuRow>& items = menus_[size_t(place)];
        // A submenu is laid out early, when its opening row is met, and the constructor's loop
        // reaches it again later. Without this test its items would be added twice.
        if (done_[size_t(place)]) return;
        done_[size_t(place)] = true;
        const bool popup = IsPopup(place);
        std::vector<Entry> entries;
        const std::span<const CommandRow> rows = CommandRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            // A row has separate spots for the menu bar and for pop-ups, so one command can appear
            // in both with different groups and orders.
            const MenuSpot& spot = popup ? rows[i].popup : rows[i].menu;
            if (spot.place == place) entries.push_back({spot, i, &rows[i]});
        }
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.spot.group != b.spot.group) return a.spot.group < b.spot.group;
            return a.spot.order < b.spot.order;
        });
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i > 0 && entries[i - 1].spot.group != entries[i].spot.group) {
                MenuRow separator;
                separator.kind = MenuRowKind::Separator;
                items.push_back(separator);
            }
            const CommandRow& row = *entries[i].row;
            if (row.kind != CommandKind::Submenu) {
                items.push_back(ItemOf(row, popup));
                continue;
            }
            // The submenu's vector must be complete before the span below is taken. The items
            // reference held here survives the recursion, as menus_ is a fixed array whose vectors
            // stay in place.
            LayOut(row.opens);
            MenuRow submenu;
            submenu.kind = MenuRowKind::Submenu;
            // A submenu's label and help come straight from the row, even in a pop-up; popupLook
            // is not consulted.
            submenu.label = row.label;
            submenu.help = row.help;
            submenu.submenu = menus_[size_t(row.opens)];
            items.push_back(submenu);
        }
    }

    // Submenu items and menuBar_ hold spans into these vectors, so a copied Layouts would still
    // point into its source.
    std::array<std::vector<MenuRow>, size_t(Place::Count)> menus_;
    std::array<bool, size_t(Place::Count)> done_{};
    std::vector<ToolRow> toolbar_;
    std::array<MenuBarEntry, 4> menuBar_;
};

// Built on the first call, and C++ makes that initialisation thread-safe. Spans handed out stay
// valid until static objects are destroyed.
const Layouts& TheLayouts() {
    static const Layouts layouts;
    return layouts;
}

// The length is passed because a string_view need not end in a zero byte.
wxString Text(std::string_view s) { return wxString::FromUTF8(s.data(), s.size()); }

}  // namespace

std::span<const MenuRow> MenuRowsOf(Place place) { return TheLayouts().Of(place); }
std::span<const MenuRow> TreePopupMenuRows() { return MenuRowsOf(Place::TreePopup); }
std::span<const MenuRow> HistoryPopupMenuRows() { return MenuRowsOf(Place::HistoryPopup); }
std::span<const MenuRow> ShapesPopupMenuRows() { return MenuRowsOf(Place::ShapesPopup); }
std::span<const MenuBarEntry> MenuBarEntries() { return TheLayouts().MenuBar(); }
std::span<const ToolRow> ToolbarRows() { return TheLayouts().Toolbar(); }

wxBitmap LoadResourceBitmap(std::string_view name) {
    std::vector<uint8_t> bytes;
    if (name.empty() || !ReadFileBytes(ResourcePath(name), bytes, size_t(16) << 20)) return wxBitmap();
    // LoadFile can decode PNG only with a handler registered. wxImage takes ownership of the new
    // handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // The stream reads the vector's memory in place, so bytes has to outlive it.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}

// Calls itself for submenus, which their parent menu then owns. The caller owns the returned menu
// until it attaches it to a menu bar or deletes it.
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
        // The menu takes ownership of the item. The states are set after this, on an item that
        // belongs to a menu; Check is valid only for a checkable kind, so a row marked checked
        // must be a Check row.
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
        // AddTool needs a valid bitmap, so a missing icon becomes a 16 by 16 placeholder and the
        // button keeps its place.
        if (!bmp.IsOk()) bmp = wxBitmap(16, 16);
        toolbar->AddTool(row.id, Text(row.tooltip), bmp, wxNullBitmap, wxITEM_NORMAL, Text(row.tooltip),
                         Text(row.longHelp));
    }
}

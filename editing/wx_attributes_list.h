#pragma once
// The attribute list beside the library tree: one row per attribute graph of
// the selected effect or emitter (attribute_list.h builds them); choosing a
// row opens its graph in the graph editor and shows the "Graph" page.
#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <functional>
#include <string_view>
#include <vector>

#include "editing/attribute_list.h"

class GraphEditor;

namespace AttributesMenuId {
enum : int {
    Aspect = 6003,
    HideUnusedAttributes = 6106,
};
}  // namespace AttributesMenuId

class AttributesList : public wxListCtrl {
public:
    // Loads a 16x16 icon of the embedded resources by name.
    using IconLoader = std::function<wxBitmap(std::string_view name)>;

    // hideunusedattributes is the setting the list reads and the pop-up
    // writes; it and the session outlive the list.
    AttributesList(wxWindow* parent, wxWindowID id, EditorSession& session, int& hideunusedattributes,
                   const IconLoader& icons);
    ~AttributesList() override;

    EditorSession& session;
    int& hideunusedattributes;
    GraphEditor* graph = nullptr;  // the "Graph" tab's editor; rows open nothing while unset
    // Shows the "Graph" page of the notebook.
    std::function<void()> showgraphpage;

    wxImageList* imagelist = nullptr;
    wxMenu* popmenu = nullptr;
    wxMenuItem* popmenu_aspect = nullptr;
    wxMenuItem* popmenu_hideunusedattributes = nullptr;
    int focustab = 1;  // whether choosing a row shows the "Graph" page
    std::vector<AttributeListRow> rows;  // what the rows show, in order

    void OnInit(const IconLoader& icons);
    // The rows of the selected effect (emitter), refilled.
    void addeffectattributestolist();
    void addemitterattributestolist();
    // The rows of whatever is selected: the emitter's, else the effect's.
    void refill();
    // No rows: nothing is selected.
    void clear();
    // Selects the row of a remembered attribute, which opens it again without
    // changing the notebook page; nothing when no row shows it.
    void reselect(const AttributeRow& remembered);

    void onattributeselect(wxListEvent& event);
    void onRightClickContext(wxContextMenuEvent& event);
    void onToggleAspect(wxCommandEvent& event);
    void onHideUnusedAttributes(wxCommandEvent& event);

private:
    void fill(std::vector<AttributeListRow> newrows);
};

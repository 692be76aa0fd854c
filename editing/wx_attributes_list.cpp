/*
 * Shows the attributes of the selected emitter or effect as a one-column list and opens the chosen
 * one in the graph editor. Each refill replaces both the stored rows and the visible items, so an
 * index means the same in either. Selection events drive the opening, and focustab tells the
 * handler whether to switch the page too. The pop-up menu changes session or filter state and then
 * refills.
 */
#include "editing/wx_attributes_list.h"

#include "editing/graph_editor.h"

AttributesList::AttributesList(wxWindow* parent, wxWindowID id, EditorSession& s, int& hide, const IconLoader& icons)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL),
      session(s),
      hideunusedattributes(hide) {
    InsertColumn(0, "Attributes", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    OnInit(icons);
}

AttributesList::~AttributesList() {
    // SetImageList and PopupMenu do not take ownership, so both objects are deleted here.
    delete popmenu;
    delete imagelist;
}

void AttributesList::OnInit(const IconLoader& icons) {
    popmenu = new wxMenu;
    popmenu_aspect = popmenu->AppendCheckItem(AttributesMenuId::Aspect, "Toggle Aspect",
                                              "Toggle whether the particle should scale in size uniformly");
    popmenu_hideunusedattributes =
        popmenu->AppendCheckItem(AttributesMenuId::HideUnusedAttributes, "Hide Unused Attributes",
                                 "Hide attributes that have not changed from the default values");

    // Icon indices follow the kinds: magenta (0), graph (1), orange (2), green (3).
    imagelist = new wxImageList(16, 16, true, 4);
    for (const char* name : {"graphmagenta.png", "graph.png", "graphorange.png", "graphgreen.png"}) {
        wxBitmap bmp = icons ? icons(name) : wxBitmap();
        // An icon that fails to load still takes a slot; skipping it would shift the indices of
        // those after it.
        imagelist->Add(bmp.IsOk() ? bmp : wxBitmap(16, 16));
    }
    SetImageList(imagelist, wxIMAGE_LIST_SMALL);

    Bind(wxEVT_LIST_ITEM_SELECTED, &AttributesList::onattributeselect, this, GetId());
    Bind(wxEVT_MENU, &AttributesList::onToggleAspect, this, AttributesMenuId::Aspect);
    Bind(wxEVT_MENU, &AttributesList::onHideUnusedAttributes, this, AttributesMenuId::HideUnusedAttributes);
    Bind(wxEVT_CONTEXT_MENU, &AttributesList::onRightClickContext, this);
}

void AttributesList::fill(std::vector<AttributeListRow> newrows) {
    // Stored in the order of the items, because reselect looks a row up in this vector and uses
    // its index on the control.
    rows = std::move(newrows);
    DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long at = InsertItem(long(i), wxString::FromUTF8(rows[i].text), rows[i].icon);
        if (rows[i].emitter) SetItemBackgroundColour(at, *wxWHITE);
    }
    SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER);
}

void AttributesList::addeffectattributestolist() {
    if (session.ef) fill(EffectAttributeRows(*session.ef, hideunusedattributes));
}

void AttributesList::addemitterattributestolist() {
    if (session.em) fill(EmitterAttributeRows(*session.em, hideunusedattributes));
}

void AttributesList::refill() {
    // The emitter is tested first, so it wins when the session holds both.
    if (session.em) {
        addemitterattributestolist();
    } else if (session.ef) {
        addeffectattributestolist();
    }
}

void AttributesList::clear() { fill({}); }

void AttributesList::reselect(const AttributeRow& remembered) {
    const std::optional<size_t> row = FindAttributeRow(rows, remembered);
    if (!row) return;
    focustab = 0;
    // Selecting the row sends the selection event, which opens the attribute.
    SetItemState(long(*row), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // The handler also restores this flag, but it may return early or not run if the row was
    // already selected.
    focustab = 1;
}

void AttributesList::onattributeselect(wxListEvent& event) {
    if (!session.ef || !graph) return;
    const wxString text = GetItemText(event.GetIndex());
    // The leading :: selects the free function; without it the member of the same name would be
    // found.
    const bool opened = ::onattributeselect(session, *graph, text.utf8_string());
    if (opened && focustab && showgraphpage) showgraphpage();
    focustab = 1;
}

void AttributesList::onRightClickContext(wxContextMenuEvent&) {
    if (!session.em && !session.ef) return;
    // The tick is read from the session at each opening, as the selection may have changed since.
    popmenu_aspect->Check(AspectTicked(session));
    PopupMenu(popmenu);
}

void AttributesList::onToggleAspect(wxCommandEvent&) {
    if (::onToggleAspect(session)) refill();
}

void AttributesList::onHideUnusedAttributes(wxCommandEvent&) {
    hideunusedattributes = popmenu_hideunusedattributes->IsChecked() ? 1 : 0;
    refill();
}

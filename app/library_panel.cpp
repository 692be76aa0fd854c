/*
 * Creates the library's tree control and turns its events into calls on the document's commands.
 * The handlers translate wx items with WxLibraryTree::Doc(), so the commands see no wx types. A
 * drag spans two events: the first stores the item in draggeditem, the second hands it over
 * together with the drop target.
 */
#include "app/library_panel.h"

#include <wx/treectrl.h>

#include "app/effect_preview.h"
#include "app/wx_library_tree.h"
#include "document/edit_commands.h"
#include "document/library_tree.h"
#include "document/tree_commands.h"

namespace {

#define ROW(kind, method) VE_HANDLER_ROW(LibraryPanel, CtrlId::Tree, kind, method)
const HandlerRow<LibraryPanel> kRows[] = {
    ROW(TreeSelChanged, onTreeSelect),
    ROW(TreeDeleteItem, onTreeDeleteItem),
    ROW(TreeItemRightClick, onTreeRightClick),
    ROW(TreeEndLabelEdit, onTreeLabelEdit),
    ROW(TreeBeginDrag, onTreeBeginDrag),
    ROW(TreeEndDrag, onTreeEndDrag),
    ROW(TreeStateImageClick, onIconClicked),
};
#undef ROW

}  // namespace

LibraryPanel::LibraryPanel(wxWindow* parent, EditorSession& session, WxLibraryTree& port, EffectPreview& preview,
                           wxMenu* popup)
    : session_(session), port_(port), preview_(preview), popup_(popup) {
    EffectsLibTree = new wxTreeCtrl(parent, CtrlId::Tree, wxDefaultPosition, wxDefaultSize,
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT);
    EffectsLibRootNode = EffectsLibTree->AddRoot("Effects");
    // The port gets the control before the handlers are connected, since the functions they call
    // work through the port.
    port_.ctrl = EffectsLibTree;
    EffectsLibTree->AppendItem(EffectsLibRootNode, "test node");
    ConnectRows<LibraryPanel>(*EffectsLibTree, *this, kRows);
}

// The control belongs to its parent window, so the panel has to go while that window still exists.
LibraryPanel::~LibraryPanel() { EffectsLibTree->DeleteAllItems(); }

std::span<const HandlerRow<LibraryPanel>> LibraryPanel::EventTable() { return kRows; }

void LibraryPanel::assignEffectIcon(tEffect& effect, tEffectslibrary& library) {
    ::assignEffectIcon(port_, effect, library);
}

tEffectPtr LibraryPanel::GetRootEffect(TreeItemId item) { return ::GetRootEffect(port_, item); }

void LibraryPanel::onTreeDeleteItem(wxTreeEvent&) {}

void LibraryPanel::onTreeSelect(wxTreeEvent&) {
    preview_.Wake();
    ::onTreeSelect(session_);
}

void LibraryPanel::onTreeRightClick(wxTreeEvent& event) {
    if (!event.GetItem().IsOk()) return;
    // An empty result leaves "Add Emitter" as it was; the pop-up menu is shown in either case.
    if (const std::optional<bool> add = ::onTreeRightClick(session_, WxLibraryTree::Doc(event.GetItem()));
        add && enableaddemitter)
        enableaddemitter(*add);
    // Shown by the frame, which runs the pop-up's commands.
    EffectsLibTree->GetParent()->PopupMenu(popup_);
}

void LibraryPanel::onTreeLabelEdit(wxTreeEvent& event) {
    if (!::onTreeLabelEdit(session_, WxLibraryTree::Doc(event.GetItem()), event.GetLabel().utf8_string(),
                           event.IsEditCancelled()))
        event.Veto();
}

void LibraryPanel::onIconClicked(wxTreeEvent&) {}

void LibraryPanel::onTreeBeginDrag(wxTreeEvent& event) {
    if (!CanDragTreeItem(session_, WxLibraryTree::Doc(event.GetItem()))) return;
    // Kept because the event that ends the drag carries only the item dropped on.
    draggeditem = event.GetItem();
    // wx refuses a tree drag unless the handler allows it, so the early return above is enough to
    // prevent one.
    event.Allow();
}

void LibraryPanel::onTreeEndDrag(wxTreeEvent& event) {
    ::DropItem(session_, WxLibraryTree::Doc(draggeditem), WxLibraryTree::Doc(event.GetItem()));
}

#pragma once
// The library tree: the tree control over the open library, its selection,
// renaming, pop-up and drag and drop. The commands are
// document/tree_commands.h and document/edit_commands.h; the tree port the
// session works through is app/wx_library_tree.h.
#include <wx/treebase.h>

#include <functional>
#include <span>

#include "app/event_table.h"
#include "document/model.h"

class EditorSession;
class EffectPreview;
class WxLibraryTree;
class wxMenu;
class wxTreeCtrl;
class wxTreeEvent;
class wxWindow;

class LibraryPanel {
public:
    // The control is a child of `parent` and fills the port; the session,
    // the port, the preview and the pop-up menu outlive the panel.
    LibraryPanel(wxWindow* parent, EditorSession& session, WxLibraryTree& port, EffectPreview& preview,
                 wxMenu* popup);
    // Empties the tree while its handlers can still run: every deleted item is an event.
    ~LibraryPanel();
    LibraryPanel(const LibraryPanel&) = delete;
    LibraryPanel& operator=(const LibraryPanel&) = delete;

    wxTreeCtrl* EffectsLibTree = nullptr;  // id 6001
    wxTreeItemId EffectsLibRootNode;       // hidden root "Effects"
    wxTreeItemId draggeditem;              // the item a drag started from
    // A right click on an effect (an emitter) makes "Add Emitter" apply (not apply).
    std::function<void(bool)> enableaddemitter;

    void assignEffectIcon(tEffect& effect, tEffectslibrary& library);
    tEffectPtr GetRootEffect(TreeItemId item);

    static std::span<const HandlerRow<LibraryPanel>> EventTable();
    void onTreeDeleteItem(wxTreeEvent& event);
    void onTreeSelect(wxTreeEvent& event);
    void onTreeRightClick(wxTreeEvent& event);
    void onTreeLabelEdit(wxTreeEvent& event);
    void onIconClicked(wxTreeEvent& event);
    void onTreeBeginDrag(wxTreeEvent& event);
    void onTreeEndDrag(wxTreeEvent& event);

private:
    EditorSession& session_;
    WxLibraryTree& port_;
    EffectPreview& preview_;
    wxMenu* popup_;
};

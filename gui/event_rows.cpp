/*
 * Maps each kind of event in a window's table to the wx event types behind it. BindEventKind binds
 * one handler to every type returned, so a kind with several types reaches that handler through
 * any of them.
 */
#include "gui/event_rows.h"

#include <wx/aui/auibook.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>

std::vector<wxEventType> EventTypesOf(EventKind kind) {
    switch (kind) {
        case EventKind::CloseWindow:
            return {wxEVT_CLOSE_WINDOW};
        case EventKind::Iconize:
            return {wxEVT_ICONIZE};
        case EventKind::Menu:
            return {wxEVT_MENU};
        case EventKind::Button:
            return {wxEVT_BUTTON};
        case EventKind::CheckBox:
            return {wxEVT_CHECKBOX};
        case EventKind::Click:
            return {wxEVT_BUTTON, wxEVT_CHECKBOX};
        case EventKind::Text:
            // wx also sends this when code calls SetValue on a text control, so a handler can run
            // without the user typing.
            return {wxEVT_TEXT};
        case EventKind::TextEnter:
            return {wxEVT_TEXT_ENTER};
        case EventKind::KillFocus:
            // Focus events do not propagate to parent windows, so this one has to be bound on the
            // control itself.
            return {wxEVT_KILL_FOCUS};
        case EventKind::LeftDClick:
            return {wxEVT_LEFT_DCLICK};
        case EventKind::Slider:
            return {wxEVT_SLIDER};
        case EventKind::SpinCtrl:
            return {wxEVT_SPINCTRL};
        case EventKind::Spin:
            return {wxEVT_SPIN};
        case EventKind::SpinUp:
            return {wxEVT_SPIN_UP};
        case EventKind::SpinDown:
            return {wxEVT_SPIN_DOWN};
        case EventKind::RadioButton:
            return {wxEVT_RADIOBUTTON};
        case EventKind::RadioBox:
            return {wxEVT_RADIOBOX};
        case EventKind::AnyScroll:
            // One thumb drag can send several of these nine, so a handler may run repeatedly for a
            // single gesture.
            return {wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
                    wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
                    wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
        case EventKind::TreeSelChanged:
            return {wxEVT_TREE_SEL_CHANGED};
        case EventKind::TreeDeleteItem:
            return {wxEVT_TREE_DELETE_ITEM};
        case EventKind::TreeItemRightClick:
            return {wxEVT_TREE_ITEM_RIGHT_CLICK};
        case EventKind::TreeEndLabelEdit:
            return {wxEVT_TREE_END_LABEL_EDIT};
        case EventKind::TreeBeginDrag:
            // wx goes on with the drag, and later sends the end event, only if the handler calls
            // Allow on this one.
            return {wxEVT_TREE_BEGIN_DRAG};
        case EventKind::TreeEndDrag:
            return {wxEVT_TREE_END_DRAG};
        case EventKind::TreeStateImageClick:
            return {wxEVT_TREE_STATE_IMAGE_CLICK};
        case EventKind::NotebookPageChanged:
            return {wxEVT_AUINOTEBOOK_PAGE_CHANGED};
        case EventKind::Timer:
            return {wxEVT_TIMER};
    }
    // Reached only by a value outside the enumerators, as each of them returns above; the empty
    // list makes BindEventKind bind nothing.
    return {};
}

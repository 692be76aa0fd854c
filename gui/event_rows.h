#pragma once
// Event connections written as rows of a table (a source, a kind of event, a
// handler): a window walks its table in order and binds each row with
// BindEventKind, so the table is what tests read and what a new control adds to.
#include <wx/event.h>

#include <vector>

// Kinds of event as the tables name them; each stands for one or more of the
// toolkit's event types.
enum class EventKind {
    CloseWindow,
    Iconize,
    Menu,            // a menu item or toolbar tool
    Button,
    CheckBox,
    Click,           // a button or a check box
    Text,            // text changed
    TextEnter,
    KillFocus,
    LeftDClick,
    Slider,
    SpinCtrl,        // spin control updated
    Spin,            // spin button moved
    SpinUp,
    SpinDown,
    RadioButton,
    RadioBox,
    AnyScroll,       // every kind of scroll event of a slider or scroll bar
    TreeSelChanged,
    TreeDeleteItem,
    TreeItemRightClick,
    TreeEndLabelEdit,
    TreeBeginDrag,
    TreeEndDrag,
    TreeStateImageClick,
    NotebookPageChanged,
    Timer,
};

// The toolkit's event types of a kind, in binding order.
std::vector<wxEventType> EventTypesOf(EventKind kind);

// Binds the handler (called with the event) to every event type of the kind
// on `on`, for events from the window or timer `id` (wxID_ANY: any source).
template <class Handler>
void BindEventKind(wxEvtHandler& on, EventKind kind, Handler handler, int id = wxID_ANY) {
    for (wxEventType type : EventTypesOf(kind)) on.Bind(wxEventTypeTag<wxEvent>(type), handler, id);
}

// Calls a handler method with the event as the class it takes; an event of
// another class never reaches it. `Owner` is the handler's class.
template <auto Method>
struct EventMethod;
template <class Owner, class E, void (Owner::*Method)(E&)>
struct EventMethod<Method> {
    static void Call(Owner& owner, wxEvent& event) {
        if (auto* e = dynamic_cast<E*>(&event)) (owner.*Method)(*e);
    }
};

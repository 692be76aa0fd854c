// The graph editor's panel and value dialog on the toolkit: the pop-up as
// built and as it follows the editor's menu state, mouse events read off the
// toolkit's events, and the value dialog's form.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <string>

#include "editing/wx_graph_panel.h"
#include "support/session_rig.h"
#include "support/wx_test.h"

namespace {

// Puts a real graph panel into a shown frame on top of the session fixture and compares its menus,
// its reading of mouse events and its value dialog with fixed tables. The base SetUp runs first
// because the panel is built on the session it leaves in s. TearDown goes the other way: the frame
// is destroyed and the events pumped before the session is taken down. The toolkit's assert count
// is taken before the frame is made and compared after it is gone, so an assert raised anywhere in
// a panel's life fails its test.
class GraphPanelGuiTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        asserts_ = WxTestAssertCount();
        frame = new wxFrame(nullptr, wxID_ANY, "graph panel", wxDefaultPosition, wxSize(500, 400));
        panel = new tGraph(frame, s, updatemode);
        frame->Show();
        ASSERT_TRUE(WaitShown(frame));
    }
    // Destroy on a top-level window only queues the deletion, so the events must be pumped for the
    // frame to go. Counting asserts after that includes those raised during destruction.
    void TearDown() override {
        frame->Destroy();
        PumpEvents();
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        SessionTest::TearDown();
    }

    int updatemode = 0;
    // The count at the start of the test. Comparing against it, not against zero, keeps earlier
    // asserts from failing this test.
    int asserts_ = 0;
    wxFrame* frame = nullptr;
    tGraph* panel = nullptr;
};

// Walks both menus in step with tables of expected rows, then changes the editor's state and
// checks that SyncMenu carries it over to the items.
TEST_F(GraphPanelGuiTest, ThePopUpIsBuiltInItsOrderAndFollowsTheMenuState) {
    const struct {
        int id;  // 0: separator; -1: the Zoom submenu
        const char* label;
        bool check;
    } rows[] = {
        {6049, "Input Values", false}, {6050, "Curve", true},       {0, "", false},
        {5038, "Delete", false},       {6079, "Reset Graph", false}, {-1, "Zoom", false},
        {6103, "Copy Graph Data", false}, {6104, "Paste Graph Data", false},
    };
    const wxMenuItemList& items = panel->popmenu->GetMenuItems();
    // Must stop the test on a mismatch, since the loop below indexes rows by the menu's item
    // count.
    ASSERT_EQ(items.size(), std::size(rows));
    size_t i = 0;
    for (const wxMenuItem* item : items) {
        const auto& row = rows[i++];
        if (row.id == 0) {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        // GetItemLabelText drops mnemonics and accelerators, so rows holds bare names. The zoom
        // table is compared through GetItemLabel, which keeps the tab and the shortcut.
        EXPECT_EQ(item->GetItemLabelText(), row.label);
        // The Zoom submenu, marked -1, is checked by label alone.
        if (row.id > 0) {
            EXPECT_EQ(item->GetId(), row.id);
            EXPECT_EQ(item->IsCheckable(), row.check) << row.label;
        }
    }
    const struct {
        int id;
        const char* label;
        const char* help;
    } zooms[] = {
        {6097, "25%\tCTRL+F1", "Set the zoom of the graph to 25%"},
        {6098, "50%\tCTRL+F2", "Set the zoom of the graph to 50%"},
        {6099, "100%\tCTRL+F4", "Set the zoom of the graph to 100%"},
        {6100, "150%\tCTRL+F5", "Set the zoom of the graph to 150%"},
        {6101, "200%\tCTRL+F6", "Set the zoom of the graph to 200%"},
    };
    const wxMenuItemList& zoomitems = panel->popmenu_zoom->GetMenuItems();
    ASSERT_EQ(zoomitems.size(), std::size(zooms));
    i = 0;
    for (const wxMenuItem* item : zoomitems) {
        const auto& z = zooms[i++];
        EXPECT_EQ(item->GetId(), z.id);
        EXPECT_EQ(item->GetItemLabel(), z.label);
        EXPECT_EQ(item->GetHelp(), z.help);
        EXPECT_TRUE(item->IsCheckable());
        // A new panel starts at 100%, so of the five zoom items just 6099 carries the check.
        EXPECT_EQ(item->IsChecked(), z.id == 6099);
    }
    // Nothing has been copied yet, so Paste starts greyed, and the panel itself starts disabled.
    EXPECT_FALSE(panel->popmenu_pastegraph->IsEnabled());
    EXPECT_FALSE(panel->IsEnabled());
    EXPECT_EQ(panel->graphgadget->status, 0);
    // With this style the toolkit leaves the background to the paint handler instead of erasing it
    // first.
    EXPECT_EQ(panel->GetBackgroundStyle(), wxBG_STYLE_PAINT);

    // Copying enables Paste; a zoom command moves the check.
    panel->GraphEditor::onCopyGraph();
    // The qualified call runs the editor's own version of the command, so the menu is brought up
    // to date by the explicit SyncMenu that follows.
    panel->GraphEditor::on150Zoom();
    panel->SyncMenu();
    EXPECT_TRUE(panel->popmenu_pastegraph->IsEnabled());
    EXPECT_TRUE(panel->popmenu_150zoom->IsChecked());
    EXPECT_FALSE(panel->popmenu_100zoom->IsChecked());
}

// Translate is called without a panel, on events made by hand. A double click has to read as
// LeftDown because the toolkit sends it in place of the second press. Events the editor has no
// kind for become Other.
TEST_F(GraphPanelGuiTest, MouseEventsAreReadAsTheEditorsKinds) {
    const struct {
        wxEventType type;
        GraphMouseEvent::Kind kind;
    } cases[] = {
        {wxEVT_MOTION, GraphMouseEvent::Motion},     {wxEVT_LEFT_DOWN, GraphMouseEvent::LeftDown},
        {wxEVT_LEFT_DCLICK, GraphMouseEvent::LeftDown}, {wxEVT_LEFT_UP, GraphMouseEvent::LeftUp},
        {wxEVT_RIGHT_UP, GraphMouseEvent::RightUp},  {wxEVT_MIDDLE_UP, GraphMouseEvent::MiddleUp},
        {wxEVT_MOUSEWHEEL, GraphMouseEvent::Wheel},  {wxEVT_RIGHT_DOWN, GraphMouseEvent::Other},
        {wxEVT_ENTER_WINDOW, GraphMouseEvent::Other},
    };
    for (const auto& c : cases) {
        wxMouseEvent e(c.type);
        e.SetPosition({12, 34});
        // Set for every type but compared just for the wheel, so the rotation reported with other
        // kinds is left open.
        e.m_wheelRotation = -120;
        const GraphMouseEvent g = tGraph::Translate(e);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.x, 12);
        EXPECT_EQ(g.y, 34);
        if (c.kind == GraphMouseEvent::Wheel) {
            EXPECT_EQ(g.rotation, -120);
        }
    }
    // A disabled panel passes its events on untouched.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // Goes straight to the handler while the panel is still disabled, as SetUp left it. The press
    // must neither change the button state nor capture the mouse.
    panel->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(panel->Left_mouse_state, 0);
    EXPECT_FALSE(panel->HasCapture());
}

TEST_F(GraphPanelGuiTest, TheValueDialogHasItsFormAndANumericFilter) {
    GraphInput dialog(frame);
    EXPECT_EQ(dialog.GetTitle(), "Input Graph Values");
    EXPECT_EQ(dialog.GetSize(), wxSize(374, 180));
    EXPECT_EQ(dialog.lbl_Value->GetLabel(), "Value");
    EXPECT_EQ(dialog.lbl_frame->GetLabel(), "Frame");
    EXPECT_TRUE(dialog.txt_value->GetValue().empty());
    // The unit texts that replace the labels show whole.
    for (wxStaticText* label : {dialog.lbl_Value, dialog.lbl_frame}) {
        const wxString unit = "Time in seconds (coverted to millisecs)";
        label->SetLabel(unit);
        // Fails if a label keeps the width it had for its short text, which would cut the longer
        // one off.
        EXPECT_GE(label->GetSize().x, label->GetTextExtent(unit).x);
    }
    EXPECT_EQ(dialog.szr_confirmOK->GetId(), wxID_OK);
    EXPECT_EQ(dialog.szr_confirmCancel->GetId(), wxID_CANCEL);
    // The default item is the button that Enter presses.
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.szr_confirmOK);
    for (wxTextCtrl* field : {dialog.txt_value, dialog.txt_frame}) {
        auto* validator = dynamic_cast<wxTextValidator*>(field->GetValidator());
        // The cast gives null for a missing validator or one of another class, so the test stops
        // before using it.
        ASSERT_NE(validator, nullptr);
        EXPECT_TRUE(validator->HasFlag(wxFILTER_NUMERIC));
        // Letters are refused, digits, sign, point and exponent taken.
        EXPECT_FALSE(validator->IsValid("12a").empty());
        // IsValid returns an error message, so an empty string means the text is accepted.
        EXPECT_TRUE(validator->IsValid("-1.5e3").empty());
    }
    dialog.Destroy();
}

}  // namespace

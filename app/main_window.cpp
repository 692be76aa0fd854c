#include "app/main_window.h"

#include <wx/statusbr.h>

#include "app/effect_preview.h"
#include "app/render_ext.h"
#include "app/startup.h"

namespace {
constexpr int kLeftColumnMinWidth = 500;
}

MainWindow::MainWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    OnInit();
}

MainWindow::~MainWindow() {
    delete autosavetimer;
    delete autoplaytimer;
}

void MainWindow::OnInit() {
    autosavetimer = new wxTimer(this, kAutoSaveTimerId);
    autosavetimer->Start(autosaveevery * 60000, wxTIMER_CONTINUOUS);
    autoplaytimer = new wxTimer(this, kAutoplayTimerId);

    szr_Main = new wxBoxSizer(wxHORIZONTAL);
    szr_left = new wxBoxSizer(wxVERTICAL);
    szr_right = new wxBoxSizer(wxVERTICAL);
    szr_left->SetMinSize(kLeftColumnMinWidth, -1);
    szr_Main->Add(szr_left, 0, wxEXPAND);
    szr_Main->Add(szr_right, 1, wxEXPAND);

    WriteStartupLog("Initialising preview pane");
    PreviewPane = new EffectPreview(this, wxID_ANY);
    SetGraphicsDriverEXT(GLSprite2DDriverEXT());
    BindSprite2DDriverEXT();
    szr_right->Add(PreviewPane, 1, wxEXPAND | wxLEFT, 2);
    SetSizer(szr_Main);

    CreateStatusBar(2, 0);
    CentreOnScreen(wxBOTH);
}

/*
 * Answers the program's questions with wx dialogs, turning UTF-8 strings and plain structs into wx
 * types on the way in and back on the way out. The questions block until the user closes the
 * dialog, and a cancelled one comes back as Cancel, No, an empty optional or an answer without ok
 * set. A busy or progress box instead returns at once as an object the caller owns, and destroying
 * it takes the box off the screen.
 */
#include "gui/wx_prompts.h"

#include <wx/aboutdlg.h>
#include <wx/busyinfo.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>

#include "gui/load_shape_dialog.h"

namespace {

// Conversion stops at the first NUL byte, and invalid UTF-8 gives an empty string.
wxString Text(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// The cast is not checked at run time, so the parent must hold a wxWindow pointer, as Over()
// stores it.
wxWindow* Window(PromptParent parent) { return static_cast<wxWindow*>(parent.Window()); }

// The wait cursor and the notice last exactly as long as this object.
class WxBusyBox final : public BusyBox {
public:
    WxBusyBox(const std::string& text, wxWindow* parent) : info_(Text(text), parent) {}

private:
    wxBusyCursor cursor_;
    wxBusyInfo info_;
};

class WxProgressBox final : public ProgressBox {
public:
    // The range is at least 1, so an empty job with maximum 0 still gets a valid dialog.
    WxProgressBox(const std::string& title, const std::string& message, int maximum, wxWindow* parent)
        : dialog_(Text(title), Text(message), std::max(maximum, 1), parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE) {
        dialog_.SetSize(400, -1);
        dialog_.Centre();
        dialog_.Show();
    }
    // A value past the range is cut to it: 12 of 10 shows as 10. Reaching the range hides the
    // dialog, through wxPD_AUTO_HIDE.
    void Update(int value) override { dialog_.Update(std::min(value, dialog_.GetRange())); }

private:
    wxProgressDialog dialog_;
};

}  // namespace

void WxPrompts::Message(const std::string& text, const std::string& caption, PromptParent parent) {
    wxMessageBox(Text(text), caption.empty() ? wxString(wxMessageBoxCaptionStr) : Text(caption), wxOK,
                 Window(parent));
}

PromptAnswer WxPrompts::AskYesNoCancel(const std::string& text, const std::string& caption, PromptParent parent) {
    switch (wxMessageBox(Text(text), Text(caption), wxYES_NO | wxCANCEL, Window(parent))) {
        case wxYES:
            return PromptAnswer::Yes;
        case wxNO:
            return PromptAnswer::No;
        // Closing the box or pressing Escape lands here too.
        default:
            return PromptAnswer::Cancel;
    }
}

PromptAnswer WxPrompts::AskYesNo(const std::string& text, const std::string& caption, PromptParent parent) {
    return wxMessageBox(Text(text), Text(caption), wxYES_NO, Window(parent)) == wxYES ? PromptAnswer::Yes
                                                                                      : PromptAnswer::No;
}

FileAnswer WxPrompts::AskFile(const FileRequest& r) {
    long style = r.save ? wxFD_SAVE : wxFD_OPEN;
    if (r.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    if (r.mustExist) style |= wxFD_FILE_MUST_EXIST;
    // wx allows multiple selection for opening only, so a save request ignores `multiple`.
    if (r.multiple && !r.save) style |= wxFD_MULTIPLE;
    wxFileDialog dialog(Window(r.parent), Text(r.title), Text(r.folder), Text(r.defaultFile), Text(r.filter),
                        style);
    FileAnswer answer;
    if (dialog.ShowModal() != wxID_OK) return answer;
    answer.ok = true;
    // Must match the test that set wxFD_MULTIPLE, because GetPath() is not meant for a dialog with
    // that style.
    if (r.multiple && !r.save) {
        wxArrayString paths;
        dialog.GetPaths(paths);
        for (const wxString& p : paths) answer.paths.push_back(p.utf8_string());
    } else {
        answer.paths.push_back(dialog.GetPath().utf8_string());
    }
    // `path` repeats the first choice, so a caller that wants one file need not look at `paths`.
    if (!answer.paths.empty()) answer.path = answer.paths.front();
    answer.filterIndex = dialog.GetFilterIndex();
    return answer;
}

std::unique_ptr<BusyBox> WxPrompts::ShowBusy(const std::string& text, PromptParent parent) {
    return std::make_unique<WxBusyBox>(text, Window(parent));
}

std::unique_ptr<ProgressBox> WxPrompts::ShowProgress(const std::string& title, const std::string& message,
                                                     int maximum, PromptParent parent) {
    return std::make_unique<WxProgressBox>(title, message, maximum, Window(parent));
}

PromptAnswer WxPrompts::ShowModal(ModalForm& form) { return form.RunModal(); }

std::optional<PromptColour> WxPrompts::AskColour(const PromptColour& colour, bool preset, PromptParent parent) {
    wxColourData data;
    // Each channel is narrowed to a byte, so 256 would become 0. Without `preset` the dialog
    // starts from wx's default colour.
    if (preset) data.SetColour(wxColour((unsigned char)colour.red, (unsigned char)colour.green,
                                        (unsigned char)colour.blue));
    wxColourDialog dialog(Window(parent), &data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const wxColour c = dialog.GetColourData().GetColour();
    return PromptColour{c.Red(), c.Green(), c.Blue()};
}

std::optional<AnimationDimensions> WxPrompts::AskAnimationDimensions(const std::string& name, PromptParent parent) {
    LoadShapeDialogBase dialog(Window(parent), wxID_ANY, "Enter Animation Dimensions", wxDefaultPosition,
                               wxSize(318, 105), wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP);
    dialog.SetTitle("Enter Dimensions for " + Text(name));
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    // The strings are copied out before the dialog on the stack is destroyed.
    return dialog.Dimensions();
}

void WxPrompts::ShowAbout(const AboutBox& box, PromptParent parent) {
    wxAboutDialogInfo info;
    info.SetName(Text(box.name));
    info.SetVersion(Text(box.version));
    info.SetDescription(Text(box.description));
    for (const std::string& name : box.developers) info.AddDeveloper(Text(name));
    wxAboutBox(info, Window(parent));
}

bool WxPrompts::OpenUrl(const std::string& url) { return wxLaunchDefaultBrowser(Text(url)); }

/*
 * Puts the editor's questions to the user through wx, or answers them from a test's script. One
 * static pointer selects the implementation: null means the wx one, and callers reach either
 * through GetPrompts. The scripted one records each prompt first, then takes the next entry from
 * the matching queue, with a cancel as the fallback. Messages from the document code arrive
 * through a small sink that forwards them to the prompts in use.
 */
#include "app/prompts.h"

#include <wx/aboutdlg.h>
#include <wx/busyinfo.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "editing/wx_colour_panel.h"

namespace {

// Strings are UTF-8 outside wx. FromUTF8 gives an empty string for invalid UTF-8, so such text
// would show as blank.
wxString Text(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

class WxBusyBox final : public BusyBox {
public:
    WxBusyBox(const std::string& text, wxWindow* parent) : info_(Text(text), parent) {}

private:
    // Members are built in this order and destroyed in reverse: the busy cursor comes first and
    // goes last. Destroying the object closes the box.
    wxBusyCursor cursor_;
    wxBusyInfo info_;
};

class ScriptedBusyBox final : public BusyBox {
public:
    explicit ScriptedBusyBox(int& open) : open_(open) { ++open_; }
    ~ScriptedBusyBox() override { --open_; }

private:
    // Refers to the counter in ScriptedPrompts, which must therefore outlive every box it hands
    // out.
    int& open_;
};

WxPrompts& DefaultPrompts() {
    static WxPrompts prompts;
    return prompts;
}

// Returns a reference to the pointer itself, so SetPrompts and ResetPrompts can assign through it.
Prompts*& Current() {
    static Prompts* current = nullptr;
    return current;
}

}  // namespace

// ---------------------------------------------------------------------------
// wx

void WxPrompts::Message(const std::string& text, const std::string& caption, wxWindow* parent) {
    wxMessageBox(Text(text), caption.empty() ? wxString(wxMessageBoxCaptionStr) : Text(caption), wxOK, parent);
}

PromptAnswer WxPrompts::AskYesNoCancel(const std::string& text, const std::string& caption, wxWindow* parent) {
    switch (wxMessageBox(Text(text), Text(caption), wxYES_NO | wxCANCEL, parent)) {
        case wxYES:
            return PromptAnswer::Yes;
        case wxNO:
            return PromptAnswer::No;
        // Closing the box lands here along with the Cancel button.
        default:
            return PromptAnswer::Cancel;
    }
}

// Replaces the base version, which would ask through AskYesNoCancel and so show a Cancel button.
PromptAnswer WxPrompts::AskYesNo(const std::string& text, const std::string& caption, wxWindow* parent) {
    return wxMessageBox(Text(text), Text(caption), wxYES_NO, parent) == wxYES ? PromptAnswer::Yes : PromptAnswer::No;
}

FileAnswer WxPrompts::AskFile(const FileRequest& r) {
    long style = r.save ? wxFD_SAVE : wxFD_OPEN;
    if (r.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    if (r.mustExist) style |= wxFD_FILE_MUST_EXIST;
    // Multiple choice exists only for open dialogs, so it is ignored when saving. The test further
    // down must stay the same as this one, because GetPath may not be used on a dialog with
    // wxFD_MULTIPLE.
    if (r.multiple && !r.save) style |= wxFD_MULTIPLE;
    wxFileDialog dialog(r.parent, Text(r.title), Text(r.folder), Text(r.defaultFile), Text(r.filter), style);
    FileAnswer answer;
    if (dialog.ShowModal() != wxID_OK) return answer;
    answer.ok = true;
    if (r.multiple && !r.save) {
        wxArrayString paths;
        dialog.GetPaths(paths);
        for (const wxString& p : paths) answer.paths.push_back(p.utf8_string());
    } else {
        answer.paths.push_back(dialog.GetPath().utf8_string());
    }
    // With two files chosen, paths holds both and path the first; with a single choice both name
    // the same file.
    if (!answer.paths.empty()) answer.path = answer.paths.front();
    answer.filterIndex = dialog.GetFilterIndex();
    return answer;
}

std::unique_ptr<BusyBox> WxPrompts::ShowBusy(const std::string& text, wxWindow* parent) {
    return std::make_unique<WxBusyBox>(text, parent);
}

int WxPrompts::ShowModal(wxDialog& dialog) { return dialog.ShowModal(); }

std::optional<PromptColour> WxPrompts::AskColour(const PromptColour& colour, bool preset, wxWindow* parent) {
    // The dialog edits a copy, and the caller's colour stays as it was whatever the user does.
    PromptColour c = colour;
    if (!ShowColourDialog(parent, c.red, c.green, c.blue, preset)) return std::nullopt;
    return c;
}

void WxPrompts::ShowAbout(const AboutBox& box, wxWindow* parent) {
    wxAboutDialogInfo info;
    info.SetName(Text(box.name));
    info.SetVersion(Text(box.version));
    info.SetDescription(Text(box.description));
    for (const std::string& name : box.developers) info.AddDeveloper(Text(name));
    wxAboutBox(info, parent);
}

bool WxPrompts::OpenUrl(const std::string& url) { return wxLaunchDefaultBrowser(Text(url)); }

// ---------------------------------------------------------------------------
// Scripted

void ScriptedPrompts::Message(const std::string& text, const std::string& caption, wxWindow*) {
    asked.push_back({Kind::Message, text, caption, {}, {}});
}

PromptAnswer ScriptedPrompts::AskYesNoCancel(const std::string& text, const std::string& caption, wxWindow*) {
    asked.push_back({Kind::Question, text, caption, {}, {}});
    // The question is already recorded, so a test sees it even when no answer was queued. The
    // inherited AskYesNo also ends up here and uses the same queue.
    if (answers.empty()) return PromptAnswer::Cancel;
    const PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
}

FileAnswer ScriptedPrompts::AskFile(const FileRequest& request) {
    asked.push_back({Kind::File, request.title, {}, request, {}});
    if (files.empty()) return {};
    // Handed back just as the test wrote it: path and paths are not derived from each other as
    // they are in WxPrompts.
    FileAnswer a = files.front();
    files.pop_front();
    return a;
}

std::unique_ptr<BusyBox> ScriptedPrompts::ShowBusy(const std::string& text, wxWindow*) {
    asked.push_back({Kind::Busy, text, {}, {}, {}});
    return std::make_unique<ScriptedBusyBox>(busyOpen);
}

int ScriptedPrompts::ShowModal(wxDialog& dialog) {
    asked.push_back({Kind::Dialog, dialog.GetTitle().utf8_string(), {}, {}, {}});
    if (dialogs.empty()) return wxID_CANCEL;
    // Moved out and popped before it runs, so a function that opens another dialog takes the next
    // entry and is not destroyed while running. The dialog itself is never shown.
    const std::function<int(wxDialog&)> work = std::move(dialogs.front());
    dialogs.pop_front();
    return work(dialog);
}

std::optional<PromptColour> ScriptedPrompts::AskColour(const PromptColour& colour, bool preset, wxWindow*) {
    Asked a{Kind::Colour, {}, {}, {}, {}};
    // The colour is recorded only when the dialog would have been preset with it.
    if (preset) a.preset = colour;
    asked.push_back(a);
    if (colours.empty()) return std::nullopt;
    const std::optional<PromptColour> c = colours.front();
    colours.pop_front();
    return c;
}

void ScriptedPrompts::ShowAbout(const AboutBox& box, wxWindow*) {
    asked.push_back({Kind::About, box.name, {}, {}, {}});
    about = box;
}

bool ScriptedPrompts::OpenUrl(const std::string& url) {
    asked.push_back({Kind::Url, url, {}, {}, {}});
    return true;
}

// ---------------------------------------------------------------------------

Prompts& GetPrompts() {
    Prompts* p = Current();
    return p ? *p : DefaultPrompts();
}

// Passing null has the same effect as ResetPrompts.
void SetPrompts(Prompts* p) { Current() = p; }

void ResetPrompts() { Current() = nullptr; }

namespace {
// Looks up the prompts on every call, so one connection keeps following later SetPrompts calls. No
// parent window is passed on.
class PromptsMessageSink final : public MessageSink {
public:
    void ShowMessage(const std::string& text, const std::string& caption) override {
        GetPrompts().Message(text, caption);
    }
    std::unique_ptr<BusyBox> ShowBusy(const std::string& text) override { return GetPrompts().ShowBusy(text); }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        return GetPrompts().AskYesNo(text, caption) == PromptAnswer::Yes;
    }
};
}  // namespace

void ConnectDocumentMessages() {
    // Static because only its address is handed over, which must stay valid after this returns.
    // Connecting again passes the same object.
    static PromptsMessageSink sink;
    SetDocumentMessages(&sink);
}

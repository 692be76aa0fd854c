#pragma once
// Every modal question the editor asks goes through Prompts: message boxes,
// Yes/No/Cancel questions, file dialogs, busy boxes and the editor's own
// modal dialogs. The wx implementation
// shows them; tests install ScriptedPrompts, which answers from a script and
// records what was asked.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/ports.h"  // BusyBox, MessageSink

class wxDialog;
class wxWindow;

enum class PromptAnswer { Ok, Yes, No, Cancel };

// Captions of the editor's message boxes.
inline constexpr const char* kCaptionError = "Error";
inline constexpr const char* kCaptionInfo = "Info";
inline constexpr const char* kCaptionConfirm = "Please Confirm";

struct FileRequest {
    std::string title;
    std::string folder;       // start folder
    std::string defaultFile;
    std::string filter;       // "Text|*.ext|Text|*.ext"
    bool save = false;        // save dialog (else open)
    bool overwritePrompt = false;
    bool mustExist = false;
    bool multiple = false;    // open dialog: several files may be chosen
    wxWindow* parent = nullptr;
};

struct PromptColour {
    int red = 0, green = 0, blue = 0;
    bool operator==(const PromptColour&) const = default;
};

// The toolkit's standard about box.
struct AboutBox {
    std::string name;
    std::string version;
    std::vector<std::string> developers;
    std::string description;  // the lines under the name
};

struct FileAnswer {
    bool ok = false;          // false: cancelled
    std::string path;         // the first file chosen
    int filterIndex = 0;
    std::vector<std::string> paths{};  // every file chosen, in order (one unless `multiple`)
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // A box with an OK button; an empty caption gives the plain box.
    virtual void Message(const std::string& text, const std::string& caption, wxWindow* parent = nullptr) = 0;
    // Yes, No or Cancel (closing the box answers Cancel).
    virtual PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption,
                                        wxWindow* parent = nullptr) = 0;
    // Yes or No; closing the box answers No. Scripts answer it as a Yes/No/Cancel question.
    virtual PromptAnswer AskYesNo(const std::string& text, const std::string& caption, wxWindow* parent = nullptr) {
        return AskYesNoCancel(text, caption, parent) == PromptAnswer::Yes ? PromptAnswer::Yes : PromptAnswer::No;
    }
    virtual FileAnswer AskFile(const FileRequest& request) = 0;
    virtual std::unique_ptr<BusyBox> ShowBusy(const std::string& text, wxWindow* parent = nullptr) = 0;
    // Shows a dialog the editor built (filled already) modally; returns the
    // id of the button that closed it (wxID_OK, wxID_CANCEL).
    virtual int ShowModal(wxDialog& dialog) = 0;
    // The colour dialog, preset with the colour when `preset`; OK gives the
    // chosen colour (channels 0..255), Cancel nothing.
    virtual std::optional<PromptColour> AskColour(const PromptColour& colour, bool preset,
                                                  wxWindow* parent = nullptr) = 0;
    // The about box (prompts that show nothing show nothing here either).
    virtual void ShowAbout(const AboutBox& box, wxWindow* parent = nullptr) {
        (void)box;
        (void)parent;
    }
    // A web page in the system's browser; false when none was opened.
    virtual bool OpenUrl(const std::string& url) {
        (void)url;
        return false;
    }
};

class WxPrompts final : public Prompts {
public:
    void Message(const std::string& text, const std::string& caption, wxWindow* parent) override;
    PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption, wxWindow* parent) override;
    PromptAnswer AskYesNo(const std::string& text, const std::string& caption, wxWindow* parent) override;
    FileAnswer AskFile(const FileRequest& request) override;
    std::unique_ptr<BusyBox> ShowBusy(const std::string& text, wxWindow* parent) override;
    int ShowModal(wxDialog& dialog) override;
    std::optional<PromptColour> AskColour(const PromptColour& colour, bool preset, wxWindow* parent) override;
    void ShowAbout(const AboutBox& box, wxWindow* parent) override;
    bool OpenUrl(const std::string& url) override;
};

// Answers from queues filled by the test and records every prompt.
class ScriptedPrompts final : public Prompts {
public:
    enum class Kind { Message, Question, File, Busy, Dialog, Colour, About, Url };
    struct Asked {
        Kind kind;
        std::string text;     // message or question text, title of a dialog or busy box,
                              // name in the about box, address of a web page
        std::string caption;  // empty for file dialogs and busy boxes
        FileRequest file;     // for Kind::File
        std::optional<PromptColour> preset;  // for Kind::Colour
    };

    std::deque<PromptAnswer> answers;  // for AskYesNoCancel; Cancel when empty
    std::deque<FileAnswer> files;      // for AskFile; cancelled when empty
    // For ShowModal: each works the dialog as a user would and returns the
    // closing button's id; wxID_CANCEL when none is left.
    std::deque<std::function<int(wxDialog&)>> dialogs;
    // For AskColour: the chosen colour, or nullopt for Cancel; Cancel when empty.
    std::deque<std::optional<PromptColour>> colours;
    std::vector<Asked> asked;
    int busyOpen = 0;                  // busy boxes alive now

    void Message(const std::string& text, const std::string& caption, wxWindow* parent) override;
    PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption, wxWindow* parent) override;
    FileAnswer AskFile(const FileRequest& request) override;
    std::unique_ptr<BusyBox> ShowBusy(const std::string& text, wxWindow* parent) override;
    int ShowModal(wxDialog& dialog) override;
    std::optional<PromptColour> AskColour(const PromptColour& colour, bool preset, wxWindow* parent) override;
    void ShowAbout(const AboutBox& box, wxWindow* parent) override;
    bool OpenUrl(const std::string& url) override;
    AboutBox about;  // the last about box shown
};

// The prompts in use: WxPrompts unless a test set others.
Prompts& GetPrompts();
// Does not take ownership; the caller keeps p alive until ResetPrompts.
void SetPrompts(Prompts* p);
void ResetPrompts();

// Sends the document's messages and busy boxes (DocumentMessages) to the
// prompts in use at the time of each call. Start-up connects it.
void ConnectDocumentMessages();

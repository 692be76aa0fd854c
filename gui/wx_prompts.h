#pragma once
// The prompts (document/ports.h) on wx: message boxes, file, colour, busy,
// progress and about dialogs of the toolkit, and the editor's own forms shown
// modally. The program sets them at start-up (SetPrompts).
#include "document/ports.h"

class wxWindow;

// The window as the parent of a question.
inline PromptParent Over(wxWindow* window) { return PromptParent(window); }

class WxPrompts final : public Prompts {
public:
    void Message(const std::string& text, const std::string& caption, PromptParent parent) override;
    PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption, PromptParent parent) override;
    PromptAnswer AskYesNo(const std::string& text, const std::string& caption, PromptParent parent) override;
    FileAnswer AskFile(const FileRequest& request) override;
    std::unique_ptr<BusyBox> ShowBusy(const std::string& text, PromptParent parent) override;
    std::unique_ptr<ProgressBox> ShowProgress(const std::string& title, const std::string& message, int maximum,
                                              PromptParent parent) override;
    PromptAnswer ShowModal(ModalForm& form) override;
    std::optional<PromptColour> AskColour(const PromptColour& colour, bool preset, PromptParent parent) override;
    std::optional<AnimationDimensions> AskAnimationDimensions(const std::string& name, PromptParent parent) override;
    void ShowAbout(const AboutBox& box, PromptParent parent) override;
    bool OpenUrl(const std::string& url) override;
};

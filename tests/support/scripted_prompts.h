#pragma once
// The prompts of tests: answers come from queues the test fills, and every
// question, message and form is recorded. Needs no display: forms are worked
// by the test's own functions.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/ports.h"

class ScriptedPrompts final : public Prompts {
public:
    enum class Kind { Message, Question, File, Busy, Progress, Dialog, Colour, Dimensions, About, Url };
    struct Asked {
        Kind kind;
        std::string text;     // message or question text, title of a dialog, busy box or
                              // progress, name of an animation sheet, name in the about
                              // box, address of a web page
        std::string caption;  // empty for file dialogs and busy boxes
        FileRequest file;     // for Kind::File
        std::optional<PromptColour> preset;  // for Kind::Colour
    };

    std::deque<PromptAnswer> answers;  // for AskYesNoCancel and AskYesNo; Cancel when empty
    std::deque<FileAnswer> files;      // for AskFile; cancelled when empty
    // For ShowModal: each works the form as a user would and says how it was
    // closed; Cancel when none is left.
    std::deque<std::function<PromptAnswer(ModalForm&)>> dialogs;
    // For AskColour: the chosen colour, or nullopt for Cancel; Cancel when empty.
    std::deque<std::optional<PromptColour>> colours;
    // For AskAnimationDimensions: the fields as typed, or nullopt for Cancel; Cancel when empty.
    std::deque<std::optional<AnimationDimensions>> dimensions;
    std::vector<Asked> asked;
    int busyOpen = 0;                  // busy boxes alive now
    std::vector<int> progress;         // every value a progress box was set to
    AboutBox about;                    // the last about box shown

    // What was asked of one kind, in order.
    std::vector<Asked> Of(Kind kind) const {
        std::vector<Asked> out;
        for (const Asked& a : asked)
            if (a.kind == kind) out.push_back(a);
        return out;
    }
    std::vector<Asked> Messages() const { return Of(Kind::Message); }
    // The messages shown and the questions asked, as "caption: text".
    std::vector<std::string> Shown() const { return Lines(Kind::Message); }
    std::vector<std::string> Questions() const { return Lines(Kind::Question); }
    // The texts of what was asked of one kind, in order.
    std::vector<std::string> Texts(Kind kind) const {
        std::vector<std::string> out;
        for (const Asked& a : Of(kind)) out.push_back(a.text);
        return out;
    }
    // The texts of the busy boxes shown.
    std::vector<std::string> Busy() const { return Texts(Kind::Busy); }
    // How many busy boxes showed this text.
    size_t BusyCount(const std::string& text) const {
        size_t n = 0;
        for (const Asked& a : Of(Kind::Busy)) n += a.text == text;
        return n;
    }

    void Message(const std::string& text, const std::string& caption, PromptParent) override {
        asked.push_back({Kind::Message, text, caption, {}, {}});
    }
    PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption, PromptParent) override {
        asked.push_back({Kind::Question, text, caption, {}, {}});
        return Next(answers, PromptAnswer::Cancel);
    }
    FileAnswer AskFile(const FileRequest& request) override {
        asked.push_back({Kind::File, request.title, {}, request, {}});
        return Next(files, FileAnswer{});
    }
    std::unique_ptr<BusyBox> ShowBusy(const std::string& text, PromptParent) override {
        asked.push_back({Kind::Busy, text, {}, {}, {}});
        return std::make_unique<OpenBox>(busyOpen);
    }
    std::unique_ptr<ProgressBox> ShowProgress(const std::string& title, const std::string&, int,
                                              PromptParent) override {
        asked.push_back({Kind::Progress, title, {}, {}, {}});
        return std::make_unique<Recorded>(progress);
    }
    PromptAnswer ShowModal(ModalForm& form) override {
        asked.push_back({Kind::Dialog, form.FormTitle(), {}, {}, {}});
        if (dialogs.empty()) return PromptAnswer::Cancel;
        const std::function<PromptAnswer(ModalForm&)> work = std::move(dialogs.front());
        dialogs.pop_front();
        return work(form);
    }
    std::optional<PromptColour> AskColour(const PromptColour& colour, bool preset, PromptParent) override {
        Asked a{Kind::Colour, {}, {}, {}, {}};
        if (preset) a.preset = colour;
        asked.push_back(a);
        return Next(colours, std::optional<PromptColour>{});
    }
    std::optional<AnimationDimensions> AskAnimationDimensions(const std::string& name, PromptParent) override {
        asked.push_back({Kind::Dimensions, name, {}, {}, {}});
        return Next(dimensions, std::optional<AnimationDimensions>{});
    }
    void ShowAbout(const AboutBox& box, PromptParent) override {
        asked.push_back({Kind::About, box.name, {}, {}, {}});
        about = box;
    }
    bool OpenUrl(const std::string& url) override {
        asked.push_back({Kind::Url, url, {}, {}, {}});
        return true;
    }

private:
    struct OpenBox final : BusyBox {
        explicit OpenBox(int& open) : open_(open) { ++open_; }
        ~OpenBox() override { --open_; }
        int& open_;
    };
    struct Recorded final : ProgressBox {
        explicit Recorded(std::vector<int>& to) : to_(to) {}
        void Update(int value) override { to_.push_back(value); }
        std::vector<int>& to_;
    };
    template <class T>
    static T Next(std::deque<T>& queue, T empty) {
        if (queue.empty()) return empty;
        T next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
    std::vector<std::string> Lines(Kind kind) const {
        std::vector<std::string> out;
        for (const Asked& a : Of(kind)) out.push_back(a.caption + ": " + a.text);
        return out;
    }
};

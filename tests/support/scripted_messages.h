#pragma once
// A message sink for command tests: records what the document said and
// answers its questions from a script.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "document/ports.h"

class ScriptedMessages final : public MessageSink {
public:
    std::vector<std::string> shown;  // "caption: text"
    std::vector<std::string> busy;
    std::vector<std::string> asked;  // "caption: text"
    std::deque<bool> answers;        // No when empty

    void ShowMessage(const std::string& text, const std::string& caption) override {
        shown.push_back(caption + ": " + text);
    }
    std::unique_ptr<BusyBox> ShowBusy(const std::string& text) override {
        busy.push_back(text);
        return std::make_unique<BusyBox>();
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        asked.push_back(caption + ": " + text);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

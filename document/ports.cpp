/*
 * Holds the process-wide pointer to the prompts in use, which falls back to a silent
 * implementation, so GetPrompts needs no null check.
 */
#include "document/ports.h"

#include "document/library_tree.h"

namespace {

class SilentPrompts final : public Prompts {
public:
    void Message(const std::string&, const std::string&, PromptParent) override {}
    // The inherited AskYesNo turns this Cancel into No.
    PromptAnswer AskYesNoCancel(const std::string&, const std::string&, PromptParent) override {
        return PromptAnswer::Cancel;
    }
    FileAnswer AskFile(const FileRequest&) override { return {}; }
    std::unique_ptr<BusyBox> ShowBusy(const std::string&, PromptParent) override {
        return std::make_unique<BusyBox>();
    }
    // Null because ProgressBox is abstract, unlike BusyBox; callers must test the result before
    // Update.
    std::unique_ptr<ProgressBox> ShowProgress(const std::string&, const std::string&, int, PromptParent) override {
        return nullptr;
    }
    PromptAnswer ShowModal(ModalForm&) override { return PromptAnswer::Cancel; }
    std::optional<PromptColour> AskColour(const PromptColour&, bool, PromptParent) override { return std::nullopt; }
    std::optional<AnimationDimensions> AskAnimationDimensions(const std::string&, PromptParent) override {
        return std::nullopt;
    }
};

Prompts& Silent() {
    static SilentPrompts prompts;
    return prompts;
}

// Returned by reference so that SetPrompts and ResetPrompts can assign through it; the local
// static is initialised on first use, whatever the order of static initialisation elsewhere.
Prompts*& Current() {
    static Prompts* current = &Silent();
    return current;
}

}  // namespace

Prompts& GetPrompts() { return *Current(); }

// Null selects the silent prompts, as ResetPrompts does.
void SetPrompts(Prompts* p) { Current() = p ? p : &Silent(); }

void ResetPrompts() { Current() = &Silent(); }

void LibraryTreeView::RebuildEffectTreeNode(tEffect& effect) { RebuildEffectItems(*this, effect); }

#include "document/ports.h"

#include "document/library_tree.h"

namespace {

class DroppingSink final : public MessageSink {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    std::unique_ptr<BusyBox> ShowBusy(const std::string&) override { return std::make_unique<BusyBox>(); }
};

MessageSink& Dropping() {
    static DroppingSink sink;
    return sink;
}

MessageSink*& Current() {
    static MessageSink* current = &Dropping();
    return current;
}

}  // namespace

MessageSink& DocumentMessages() { return *Current(); }

void SetDocumentMessages(MessageSink* sink) { Current() = sink ? sink : &Dropping(); }

void LibraryTreeView::RebuildEffectTreeNode(tEffect& effect) { RebuildEffectItems(*this, effect); }

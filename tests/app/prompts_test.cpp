// The document shows its messages and busy boxes through the prompts in use.
#include <gtest/gtest.h>

#include "app/prompts.h"
#include "document/ports.h"

namespace {

TEST(PromptsTest, DocumentMessagesReachThePromptsInUse) {
    ScriptedPrompts first, second;
    SetPrompts(&first);
    // No prompts are connected yet, so this message has to vanish. If it arrived, `first.asked`
    // would hold three entries instead of the two checked below.
    DocumentMessages().ShowMessage("dropped before the connection", "Error");
    ConnectDocumentMessages();
    DocumentMessages().ShowMessage("Error opening effects library", "");
    {
        // The box stays open as long as `busy` lives, which is why the inner braces matter: the
        // count is 1 inside them and falls back to 0 when the scope ends.
        auto busy = DocumentMessages().ShowBusy("Loading Library...");
        EXPECT_EQ(first.busyOpen, 1);
    }
    EXPECT_EQ(first.busyOpen, 0);
    SetPrompts(&second);  // swapped prompts are followed without connecting again
    DocumentMessages().ShowMessage("Not a valid effects file", "Info");

    ASSERT_EQ(first.asked.size(), 2u);
    EXPECT_EQ(first.asked[0].kind, ScriptedPrompts::Kind::Message);
    EXPECT_EQ(first.asked[0].text, "Error opening effects library");
    EXPECT_EQ(first.asked[0].caption, "");
    EXPECT_EQ(first.asked[1].kind, ScriptedPrompts::Kind::Busy);
    EXPECT_EQ(first.asked[1].text, "Loading Library...");
    ASSERT_EQ(second.asked.size(), 1u);
    EXPECT_EQ(second.asked[0].caption, "Info");

    // With the connection cut, the next message reaches nobody, so the count of `second` stays at
    // 1.
    SetDocumentMessages(nullptr);
    DocumentMessages().ShowMessage("dropped again", "Error");
    EXPECT_EQ(second.asked.size(), 1u);
    ResetPrompts();
}

}  // namespace

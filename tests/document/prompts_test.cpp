// The document's questions, messages and busy boxes go to the prompts in use;
// until a program sets its own, nothing shows and nothing is answered Yes.
#include <gtest/gtest.h>

#include "document/ports.h"
#include "support/scripted_prompts.h"

namespace {

TEST(PromptsTest, QuestionsAndMessagesReachThePromptsInUse) {
    ScriptedPrompts first, second;
    GetPrompts().Message("dropped before any prompts are set", "Error");
    EXPECT_EQ(GetPrompts().AskYesNo("Delete it?", kCaptionConfirm), PromptAnswer::No);
    EXPECT_EQ(GetPrompts().AskYesNoCancel("Save first?", kCaptionConfirm), PromptAnswer::Cancel);
    EXPECT_FALSE(GetPrompts().AskFile({}).ok);
    EXPECT_EQ(GetPrompts().AskColour({1, 2, 3}, true), std::nullopt);

    SetPrompts(&first);
    GetPrompts().Message("Error opening effects library", "");
    {
        auto busy = GetPrompts().ShowBusy("Loading Library...");
        EXPECT_EQ(first.busyOpen, 1);
    }
    EXPECT_EQ(first.busyOpen, 0);
    SetPrompts(&second);  // swapped prompts are followed at once
    GetPrompts().Message("Not a valid effects file", "Info");

    ASSERT_EQ(first.asked.size(), 2u);
    EXPECT_EQ(first.asked[0].kind, ScriptedPrompts::Kind::Message);
    EXPECT_EQ(first.asked[0].text, "Error opening effects library");
    EXPECT_EQ(first.asked[0].caption, "");
    EXPECT_EQ(first.asked[1].kind, ScriptedPrompts::Kind::Busy);
    EXPECT_EQ(first.asked[1].text, "Loading Library...");
    ASSERT_EQ(second.asked.size(), 1u);
    EXPECT_EQ(second.asked[0].caption, "Info");

    ResetPrompts();
    GetPrompts().Message("dropped again", "Error");
    EXPECT_EQ(second.asked.size(), 1u);
}

}  // namespace

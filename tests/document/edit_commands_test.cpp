// The Edit commands and the tree's drops over a session with fake ports:
// where each puts or takes what, under which name, with which history text,
// and that the tree still mirrors the library and a saved library reads back
// as the one in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/edit_commands.h"
#include "document/library_files.h"
#include "support/scripted_prompts.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"

namespace {

// The emitter overload below and the effect overload after it call each other, so one has to be
// declared ahead of both. The recursion ends at an emitter without sub-effects or an effect
// without emitters.
std::string Outline(const veEffect& e);

// Puts a single space between parts and none at the ends. The separator depends on whether
// anything has been written yet, so an empty list gives "" and the first part gets no leading
// space.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

// Brackets appear only when there is something to put in them: Flame holding Spark prints as
// "Flame(Spark(Glint))", while Smoke prints as the bare "Smoke". A cut or deleted last sub-effect
// therefore takes its brackets out of the outline too.
std::string Outline(const veEmitter& m) {
    std::vector<std::string> subs;
    for (const veEffectPtr& sub : m.effects) subs.push_back(Outline(*sub));
    return m.GetName() + (subs.empty() ? "" : "(" + Join(subs) + ")");
}

// Fire(Flame(Spark(Glint)) Smoke): an effect's emitters, an emitter's
// sub-effects; Duo[Calm Glow]: a super effect's members; Weather{Rain}: a folder.
std::string Outline(const veEffect& e) {
    std::vector<std::string> parts;
    // A super effect is described by its members alone and returns before its children are looked
    // at. Its square brackets are printed even when empty, so a new one reads "New Super Effect[]"
    // and can't be mistaken for a plain effect without emitters.
    if (e.issuper) {
        for (const veEffectPtr& m : e.effects) parts.push_back(Outline(*m));
        return e.GetName() + "[" + Join(parts) + "]";
    }
    // Children are held as plain entities, so the cast picks out the emitters; a child of another
    // kind is left out of the outline.
    for (veEntity* c : e.children)
        if (const auto* m = dynamic_cast<const veEmitter*>(c)) parts.push_back(Outline(*m));
    return e.GetName() + (parts.empty() ? "" : "(" + Join(parts) + ")");
}

// Walks the top level in its stored order, so a changed position shows up as a changed string. An
// item without an effect is taken to hold a folder, and the folder's braces stay when it is empty:
// "Weather{}".
std::string Outline(const tEffectslibrary& lib) {
    std::vector<std::string> parts;
    for (const LibraryItem& item : lib.effects) {
        if (item.effect) {
            parts.push_back(Outline(*item.effect));
            continue;
        }
        std::vector<std::string> held;
        for (const tEffectPtr& e : item.folder->effects) held.push_back(Outline(*e));
        parts.push_back(item.folder->name + "{" + Join(held) + "}");
    }
    return Join(parts);
}

// What Outline gives for the fixture library before a command touches it. Rows that expect a
// refusal or no effect compare against this same text, so a change to the fixture library must be
// repeated here and in the outlines written out in the tables.
constexpr char kFixture[] = "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}";

// The fixture library open in a session of its own, for one row of a table.
struct Bench {
    // Declared ahead of the rig because members are destroyed in reverse order: the session that
    // has the library open goes first, the library after it.
    FixtureLibrary f;
    SessionRig rig;
    ScriptedPrompts messages;
    // Only a short name for the rig's session. It is bound during construction, so it must stay
    // declared after rig.
    EditorSession& s = rig.session;

    // Opens the library before the prompts are redirected, so messages records what is asked from
    // then on, which is what the rows compare.
    Bench() {
        rig.Open(f);
        SetPrompts(&messages);
    }
    // The body runs before the members are destroyed, so the prompts stop pointing at messages
    // while it still exists.
    ~Bench() { ResetPrompts(); }

    // Searches the fixture's own pointers, not the library. An effect that was cut is still found,
    // which lets the Cut test compare it with the clipboard, while a pasted copy such as Fire1 is
    // not. A name that belongs to an emitter or folder gives nullptr.
    tEffectPtr Effect(const std::string& name) const {
        for (const tEffectPtr& e : {f.fire, f.spark, f.duo, f.calm, f.glow, f.rain})
            if (e->GetName() == name) return e;
        return nullptr;
    }
    tEmitterPtr Emitter(const std::string& name) const {
        for (const tEmitterPtr& m : {f.flame, f.glint, f.smoke, f.breeze, f.halo, f.drops})
            if (m->GetName() == name) return m;
        return nullptr;
    }
    // The item of the fixture's object of that name; "root" is the hidden root.
    TreeItemId Node(const std::string& name) {
        // The handle is read from the object at the time of the call. After a command that makes
        // tree items anew, a second call gives the new handle, so a test that needs the old one
        // must store it beforehand. An unknown or empty name gives a default handle.
        if (name == "root") return rig.tree.GetRootItem();
        if (name == "Weather") return f.weather->node;
        if (const tEffectPtr e = Effect(name)) return e->node;
        if (const tEmitterPtr m = Emitter(name)) return m->node;
        return {};
    }
    void Select(const std::string& name) {
        // An empty name leaves the selection as it was, so a table row can ask for no selection,
        // or for no earlier one.
        if (!name.empty()) rig.Select(Node(name));
    }
    void Clip(const std::string& name) {
        // Fills the clipboard directly, without onCopy and without touching the selection. Effect
        // and emitter names don't overlap in the fixture, so at most one of the two pointers is
        // set; an empty name clears both.
        s.effectclip = Effect(name);
        s.emitterclip = Emitter(name);
    }
    // The text of the History tab's last row ("" when it shows none).
    std::string LastHistoryRow() const {
        return rig.view.history.rows.empty() ? "" : rig.view.history.rows.back().text;
    }
    ::testing::AssertionResult Sound() const {
        // Use of a deleted item is reported ahead of the comparison, because a tree can end up
        // with the right shape even though a stale handle was used on the way there.
        if (!rig.tree.faults.empty())
            return ::testing::AssertionFailure() << "a deleted item was used: " << rig.tree.faults.front();
        return TreeMirrorsLibrary(rig.tree, *f.lib);
    }
};

// The library written to a file and read back, as an outline.
std::string SavedAndReloaded(tEffectslibrary& lib) {
    // The folder object has to live until the file has been read back. The two failure texts can't
    // equal a real outline, so a failed save or load shows up in the caller's comparison as a
    // plain message.
    TempWorkingFolder dir("edit_commands");
    if (!dir.ok() || !SaveEffectsLibrary(lib, "lib.eff", "eff")) return "not saved";
    const tEffectslibraryPtr back = OpenEffectsLibrary("lib.eff", nullptr, 0);
    return back ? Outline(*back) : "not read";
}

// The effect of that name at the top level.
tEffectPtr TopLevel(const tEffectslibrary& lib, const std::string& name) {
    // Only direct library items count: folders are skipped because they carry no effect, and
    // members of super effects are not searched. The first match wins, and nullptr means the name
    // is free at the top level.
    for (const LibraryItem& item : lib.effects)
        if (item.effect && item.effect->GetName() == name) return item.effect;
    return nullptr;
}

// Tests that follow one longer story use the session, fixture, rig and clock inherited here. The
// table tests build a Bench per row instead, so that no row starts from what an earlier one left
// behind.
class EditCommandsTest : public SessionTest {};

// Shared by the Paste, Clone and Cut tables. Clone and Cut leave clip empty, since they fill the
// clipboard themselves.
struct Row {
    std::string selected, clip;  // names in the fixture; "" for none
    std::string outline;         // the library afterwards
    std::string text;            // the history text recorded, "" for none
    std::string message = "";
};

// The selection decides the list the copy joins. With a super effect or one of its members
// selected, an effect joins the super; with a sub-effect selected, it goes under the same emitter;
// otherwise it lands at the top level, even when the selected effect sits in a folder. Only
// selecting the folder itself pastes into it. A super effect is accepted at the top level but not
// in another super or under an emitter.
TEST_F(EditCommandsTest, PastePutsACopyWhereTheSelectedItemTakesIt) {
    // A copy is renamed only if its name is taken in the list it joins. Fire stays "Fire" inside
    // Duo, but becomes "Fire1" at the top level, where the original is. Smoke becomes "Smoke1"
    // beside itself in Fire and keeps its name in Spark. Pastes to the top level or a folder
    // return no history text, as there is no enclosing effect to record them in.
    const Row rows[] = {
        {"Calm", "Fire", "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo) Fire(Flame(Spark(Glint)) Smoke)] "
                         "Weather{Rain(Drops)}", "Fire effect copied"},
        {"Duo", "Rain", "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo) Rain(Drops)] Weather{Rain(Drops)}",
         "Rain effect copied"},
        {"Fire", "Calm", std::string(kFixture) + " Calm(Breeze)", ""},
        {"Calm", "Duo", std::string(kFixture) + " Duo1[Calm(Breeze) Glow(Halo)]", ""},
        {"Rain", "Fire", std::string(kFixture) + " Fire1(Flame(Spark(Glint)) Smoke)", ""},
        {"Spark", "Rain", "Fire(Flame(Spark(Glint) Rain(Drops)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}",
         "Rain effect copied"},
        {"Spark", "Duo", kFixture, ""},
        {"Fire", "Smoke", "Fire(Flame(Spark(Glint)) Smoke Smoke1) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}",
         "Smoke1 emitter copied"},
        {"Spark", "Smoke", "Fire(Flame(Spark(Glint Smoke)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}",
         "Smoke emitter copied"},
        {"Duo", "Smoke", kFixture, ""},
        {"Flame", "Spark", "Fire(Flame(Spark(Glint) Spark1(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}",
         "Spark1 effect copied"},
        {"Flame", "Duo", kFixture, ""},
        {"Breeze", "Smoke", "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze Smoke) Glow(Halo)] Weather{Rain(Drops)}",
         "Smoke emitter copied"},
        {"Weather", "Rain", "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops) Rain1(Drops)}",
         ""},
        {"Weather", "Smoke", kFixture, "", ": Folders can only contain effects"},
        {"", "Fire", kFixture, ""},
        {"Fire", "", kFixture, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selected + " <- " + row.clip);
        Bench b;
        b.Select(row.selected);
        b.Clip(row.clip);
        const std::string text = onPaste(b.s);
        EXPECT_EQ(Outline(*b.f.lib), row.outline);
        EXPECT_EQ(text, row.text);
        // The text is both returned and shown in the History tab. Rows with an empty text check
        // only the return value, since the tab may hold a row from selecting the item.
        if (!row.text.empty()) {
            EXPECT_EQ(b.LastHistoryRow(), row.text);
        }
        // Compares the whole list, so a row without a message also requires that nothing was
        // shown.
        EXPECT_EQ(b.messages.Shown(), row.message.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{row.message});
        // Holds for the refused rows as well: Paste marks the library as changed even with an
        // empty clipboard or no selection.
        EXPECT_EQ(b.s.dirty, 1);
        EXPECT_TRUE(b.Sound());
        // A copy at the top level or in a folder is a root with a history of its own.
        for (const LibraryItem& item : b.f.lib->effects)
            for (const tEffectPtr& e : item.folder ? item.folder->effects : std::vector<tEffectPtr>{item.effect}) {
                // A parent left over from the source would make Root() climb to another effect,
                // and edits to the copy would then be recorded there.
                EXPECT_EQ(e->getparent(), nullptr) << e->GetName();
                EXPECT_EQ(&e->Root(), e.get()) << e->GetName();
            }
    }
}

TEST_F(EditCommandsTest, PasteCarriesEditsMadeSinceTheCopyAndNamesEachPasteFreely) {
    ScriptedPrompts messages;
    SetPrompts(&messages);
    rig.Select(f.fire->node);
    onCopy(s);
    f.fire->addamount(500, 3.0f);  // the clipboard holds the object, not a snapshot
    onPaste(s);
    // Fire is still in the library at this point, so its copy has to take the next free name.
    const tEffectPtr pasted = TopLevel(*f.lib, "Fire1");
    ASSERT_NE(pasted, nullptr);
    // The second key is the one added after onCopy, which proves that the copy is made at paste
    // time.
    EXPECT_EQ(pasted->Keys(kEffectAmount).size(), 2u);
    // Zero means that no history has been recorded yet. Sharing the source's id would mix the
    // snapshots of two separate effects.
    EXPECT_EQ(pasted->historyId, 0);

    // Cut, then three pastes onto a folder's effect: the top level gets Fire, Fire1 (taken), Fire2.
    rig.Select(f.fire->node);
    EXPECT_EQ(onCut(s), "");
    EXPECT_EQ(s.effectclip, f.fire);
    // The cut effect lives on through the clipboard, so a selection still pointing at it would let
    // edits reach something outside the library.
    EXPECT_EQ(s.ef, nullptr);
    rig.Select(f.rain->node);
    // The library holds Duo, Weather and Fire1 here. The first paste finds "Fire" free; the second
    // finds Fire and Fire1 taken and becomes Fire2; the third becomes Fire3. Rain stays selected
    // inside Weather, yet the copies go to the top level.
    for (int i = 0; i < 3; ++i) onPaste(s);
    EXPECT_EQ(Outline(*f.lib), "Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)} Fire1(Flame(Spark(Glint)) Smoke) "
                               "Fire(Flame(Spark(Glint)) Smoke) Fire2(Flame(Spark(Glint)) Smoke) "
                               "Fire3(Flame(Spark(Glint)) Smoke)");
    EXPECT_EQ(SavedAndReloaded(*f.lib), Outline(*f.lib));
    ResetPrompts();
}

// Unlike Paste, Clone stays in the list of the item itself: Rain's clone joins Weather, whereas
// pasting with Rain selected goes to the top level. The clone shares a list with its source, so it
// gets a number, as in Smoke1 or Calm1. A folder can't be cloned.
TEST_F(EditCommandsTest, CloneCopiesTheSelectedItemBesideIt) {
    const Row rows[] = {
        {"Smoke", "", "Fire(Flame(Spark(Glint)) Smoke Smoke1) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}",
         "Smoke1 emitter cloned"},
        {"Calm", "", "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo) Calm1(Breeze)] Weather{Rain(Drops)}",
         "Calm1 effect cloned"},
        {"Fire", "", std::string(kFixture) + " Fire1(Flame(Spark(Glint)) Smoke)", ""},
        {"Rain", "", "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops) Rain1(Drops)}", ""},
        {"Spark", "", "Fire(Flame(Spark(Glint) Spark1(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}",
         "Spark1 effect cloned"},
        {"Weather", "", kFixture, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selected);
        Bench b;
        b.Select(row.selected);
        EXPECT_EQ(onClone(b.s), row.text);
        EXPECT_EQ(Outline(*b.f.lib), row.outline);
        if (!row.text.empty()) {
            EXPECT_EQ(b.LastHistoryRow(), row.text);
        }
        // The clipboard holds the cloned item, as a copy would.
        const bool effect = b.Effect(row.selected) != nullptr;
        // Effect() gives nullptr for emitter and folder names, so this also checks that the effect
        // slot is empty after cloning Smoke and that it stays empty for Weather.
        EXPECT_EQ(b.s.effectclip, b.Effect(row.selected));
        EXPECT_EQ(b.s.emitterclip, effect ? nullptr : b.Emitter(row.selected));
        EXPECT_TRUE(b.Sound());
    }
}

TEST_F(EditCommandsTest, CutTakesTheItemOutAndKeepsItOnTheClipboard) {
    // Only items inside an effect give a text, because the effect that held them records the
    // removal. Fire and Rain are roots, so nothing remains to record it in. Flame loses its
    // brackets with Spark, while Weather keeps its empty braces.
    const Row rows[] = {
        {"Fire", "", "Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}", ""},
        {"Calm", "", "Fire(Flame(Spark(Glint)) Smoke) Duo[Glow(Halo)] Weather{Rain(Drops)}", "Calm effect removed"},
        {"Spark", "", "Fire(Flame Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}", "Spark effect removed"},
        {"Smoke", "", "Fire(Flame(Spark(Glint))) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}",
         "Smoke emitter removed"},
        {"Rain", "", "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{}", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selected);
        Bench b;
        b.Select(row.selected);
        EXPECT_EQ(onCut(b.s), row.text);
        EXPECT_EQ(Outline(*b.f.lib), row.outline);
        if (!row.text.empty()) {
            EXPECT_EQ(b.LastHistoryRow(), row.text);
        }
        EXPECT_EQ(b.s.effectclip, b.Effect(row.selected));
        EXPECT_EQ(b.s.emitterclip, b.Emitter(row.selected));
        // Contrast with Delete, which marks the library only once the question is answered with
        // Yes.
        EXPECT_EQ(b.s.dirty, 1);
        EXPECT_TRUE(b.messages.Shown().empty());
        EXPECT_TRUE(b.Sound());
        // A saved library no longer holds it.
        EXPECT_EQ(SavedAndReloaded(*b.f.lib), row.outline);
        // Pasted onto another emitter it comes back there.
        if (b.s.effectclip && !b.s.effectclip->issuper) {
            // Halo belongs to Glow, which none of the rows cut, so it can be selected whichever
            // item was taken out. It starts without sub-effects, hence the count of one below.
            b.Select("Halo");
            onPaste(b.s);
            EXPECT_EQ(b.f.halo->effects.size(), 1u);
            EXPECT_TRUE(b.Sound());
        }
    }

    // A folder selected after an effect cannot be cut; with nothing selected
    // before, Cut says nothing.
    for (const bool effectfirst : {true, false}) {
        Bench b;
        // Selecting Fire first leaves an effect behind in the session when the folder is chosen.
        // Cut must not take that one, and it is also what makes the message appear.
        if (effectfirst) b.Select("Fire");
        b.Select("Weather");
        EXPECT_EQ(onCut(b.s), "");
        EXPECT_EQ(Outline(*b.f.lib), kFixture);
        EXPECT_EQ(b.messages.Shown(), effectfirst ? std::vector<std::string>{": You can only copy and paste Effects and Emitters"}
                                                : std::vector<std::string>{});
        EXPECT_EQ(b.s.effectclip, nullptr);  // a folder leaves the clipboard alone
        // Set although nothing was cut, in both cases.
        EXPECT_EQ(b.s.dirty, 1);
    }
}

// The warning goes with what can't be undone: roots, whether at the top level or in a folder, and
// folders with their contents. Members, sub-effects and emitters are asked about without it, as
// the effect around them records the deletion.
TEST_F(EditCommandsTest, DeleteAsksWithTheExactQuestionAndOnlyYesDeletes) {
    struct DeleteRow {
        std::string selected, question, outline, text;
    };
    const std::string warning = "Warning: You will not be able to undo this!";
    // The questions are compared to the last character. Effects without the warning keep the space
    // after the question mark, as in "delete Calm? ", while the emitter's question ends at the
    // mark.
    const DeleteRow rows[] = {
        {"Fire", "Are you sure you want to delete Fire? " + warning,
         "Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}", ""},
        // A super effect at the top level cannot be brought back either.
        {"Duo", "Are you sure you want to delete Duo? " + warning, "Fire(Flame(Spark(Glint)) Smoke) Weather{Rain(Drops)}",
         ""},
        {"Rain", "Are you sure you want to delete Rain? " + warning,
         "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{}", ""},
        {"Calm", "Are you sure you want to delete Calm? ",
         "Fire(Flame(Spark(Glint)) Smoke) Duo[Glow(Halo)] Weather{Rain(Drops)}", "Calm effect deleted"},
        {"Spark", "Are you sure you want to delete Spark? ",
         "Fire(Flame Smoke) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}",
         "Spark sub effect deleted from Flame emitter."},
        {"Smoke", "Are you sure you want to delete Smoke?",
         "Fire(Flame(Spark(Glint))) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}", "Smoke emitter deleted"},
        {"Weather", "Are you sure you want to delete Weather and all its contents? " + warning,
         "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo)]", ""},
    };
    for (const DeleteRow& row : rows) {
        SCOPED_TRACE(row.selected);
        // Both answers run on a new bench. No has to leave the outline, the dirty flag and the
        // returned text untouched, but the same question is still asked.
        for (const bool yes : {false, true}) {
            Bench b;
            // An effect chosen before the folder must not be what is deleted.
            if (row.selected == "Weather") b.Select("Fire");
            b.Select(row.selected);
            // The answer has to be queued before the command runs, since the question is asked
            // from inside it.
            b.messages.answers = {yes ? PromptAnswer::Yes : PromptAnswer::No};
            EXPECT_EQ(onDeleteEffect(b.s), yes ? row.text : "");
            EXPECT_EQ(b.messages.Questions(), std::vector<std::string>{"Please Confirm: " + row.question});
            EXPECT_EQ(Outline(*b.f.lib), yes ? row.outline : kFixture);
            EXPECT_EQ(b.s.dirty, yes ? 1 : 0);
            if (yes && !row.text.empty()) {
                EXPECT_EQ(b.LastHistoryRow(), row.text);
            }
            EXPECT_TRUE(b.Sound());
            if (yes) {
                EXPECT_EQ(SavedAndReloaded(*b.f.lib), row.outline);
            }
        }
    }
}

TEST_F(EditCommandsTest, TheAddCommandsPutNewItemsByTheSelection) {
    // "before" is selected first and "selected" after it, to check that an older choice does not
    // steer the command. "selection" is the text of the tree item selected afterwards.
    struct AddRow {
        std::string before, selected;
        std::string (*command)(EditorSession&);
        std::string outline, text, selection, message = "";
    };
    // The table stores plain function pointers that return a string. This lambda captures nothing,
    // so it converts to one, and its empty string matches rows without a history text.
    auto super = [](EditorSession& s) {
        onAddSuperEffect(s);
        return std::string();
    };
    auto folder = [](EditorSession& s) {
        onAddFolder(s);
        return std::string();
    };
    // The untouched remainder for rows that change only Fire. It starts with a space so that it
    // can follow Fire's outline directly.
    const std::string rest = " Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}";
    // A new effect goes into the selected emitter or super effect, otherwise to the top level,
    // even when Rain in its folder is selected. A new emitter goes to the selected effect, or
    // beside the selected emitter in the same effect. The new item becomes the selection; refused
    // commands leave the old one in place.
    const AddRow rows[] = {
        {"", "Flame", onAddEffect, "Fire(Flame(Spark(Glint) New Effect) Smoke)" + rest, "New effect created",
         "New Effect"},
        {"", "Duo", onAddEffect,
         "Fire(Flame(Spark(Glint)) Smoke) Duo[Calm(Breeze) Glow(Halo) New Effect] Weather{Rain(Drops)}",
         "New effect created", "New Effect"},
        {"", "Rain", onAddEffect, std::string(kFixture) + " New Effect", "", "New Effect"},
        // A folder selected after an emitter: the new effect goes to the top level.
        {"Flame", "Weather", onAddEffect, std::string(kFixture) + " New Effect", "", "New Effect"},
        {"", "", super, std::string(kFixture) + " New Super Effect[]", "", "New Super Effect"},
        {"", "Fire", onAddParticle, "Fire(Flame(Spark(Glint)) Smoke New Emitter)" + rest, "New emitter created",
         "New Emitter"},
        {"", "Smoke", onAddParticle, "Fire(Flame(Spark(Glint)) Smoke New Emitter)" + rest, "New emitter created",
         "New Emitter"},
        {"", "Duo", onAddParticle, kFixture, "", "Duo",
         "Info: You can't add emitters to a super effect, only effects.\n"
         "Add an effect first, then add emitters to that"},
        {"Fire", "Weather", onAddParticle, kFixture, "", "Weather"},
        {"", "", onAddParticle, kFixture, "", ""},
        {"", "Fire", folder, std::string(kFixture) + " New Folder{}", "", "New Folder"},
    };
    for (const AddRow& row : rows) {
        SCOPED_TRACE(row.before + " " + row.selected + " " + row.outline);
        Bench b;
        b.Select(row.before);
        b.Select(row.selected);
        EXPECT_EQ(row.command(b.s), row.text);
        EXPECT_EQ(Outline(*b.f.lib), row.outline);
        if (!row.text.empty()) {
            EXPECT_EQ(b.LastHistoryRow(), row.text);
        }
        const TreeItemId sel = b.rig.tree.GetSelection();
        // With nothing selected the handle is not valid and has no text to ask for, so "" stands
        // for no selection.
        EXPECT_EQ(sel.IsOk() ? b.rig.tree.GetItemText(sel) : "", row.selection);
        EXPECT_EQ(b.messages.Shown(), row.message.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{row.message});
        // Set for the refused additions too, such as an emitter for Duo.
        EXPECT_EQ(b.s.dirty, 1);
        EXPECT_TRUE(b.Sound());
    }

    // Names are made free in the list the item joins.
    Bench b;
    // One bench is used for the whole sequence, so the names meet each other: the second folder
    // becomes New Folder1. The effect goes to the top level although a folder was just added, and
    // Fire is selected before the emitter because that needs an effect to join.
    onAddFolder(b.s);
    onAddFolder(b.s);
    onAddEffect(b.s);
    b.Select("Fire");
    onAddParticle(b.s);
    EXPECT_EQ(Outline(*b.f.lib), "Fire(Flame(Spark(Glint)) Smoke New Emitter)" + rest +
                                     " New Folder{} New Folder1{} New Effect");
    // Index 3 is the first new folder, after Fire, Duo and Weather.
    EXPECT_EQ(b.rig.tree.GetItemImage(b.f.lib->effects[3].folder->node), FixtureLibrary::kFolderIcon);
    EXPECT_EQ(SavedAndReloaded(*b.f.lib), Outline(*b.f.lib));
}

TEST_F(EditCommandsTest, MovesStepWithinTheirListMarkTheLibraryAndSelectTheMovedItem) {
    struct MoveRow {
        std::string selected;
        bool up;
        std::string outline;  // "" when nothing moves
    };
    // Effects and folders share one top-level list, so Weather moving up passes Duo. Fire is first
    // and Weather last, so they can't go further. Calm has Glow below it and still stays, which
    // shows that members are refused for what they are, not for their position.
    const MoveRow rows[] = {
        {"Duo", true, "Duo[Calm(Breeze) Glow(Halo)] Fire(Flame(Spark(Glint)) Smoke) Weather{Rain(Drops)}"},
        {"Duo", false, "Fire(Flame(Spark(Glint)) Smoke) Weather{Rain(Drops)} Duo[Calm(Breeze) Glow(Halo)]"},
        {"Weather", true, "Fire(Flame(Spark(Glint)) Smoke) Weather{Rain(Drops)} Duo[Calm(Breeze) Glow(Halo)]"},
        {"Smoke", true, "Fire(Smoke Flame(Spark(Glint))) Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops)}"},
        {"Fire", true, ""},
        {"Weather", false, ""},
        {"Calm", false, ""},  // members and sub-effects stay where they are
        {"Spark", true, ""},
        {"Rain", true, ""},
    };
    for (const MoveRow& row : rows) {
        SCOPED_TRACE(row.selected + (row.up ? " up" : " down"));
        Bench b;
        b.Select("Glint");  // what was selected before may sit under the moved item
        b.Select(row.selected);
        // Taken before the move, because afterwards the object carries its new handle and the old
        // one can't be looked up.
        const TreeItemId old = b.Node(row.selected);
        EXPECT_EQ(row.up ? onMoveUp(b.s) : onMoveDown(b.s), !row.outline.empty());
        EXPECT_EQ(Outline(*b.f.lib), row.outline.empty() ? kFixture : row.outline);
        // A move that does nothing must not mark the library as changed.
        EXPECT_EQ(b.s.dirty, row.outline.empty() ? 0 : 1);
        EXPECT_TRUE(b.Sound());
        if (row.outline.empty()) continue;
        const TreeItemId moved = b.Node(row.selected);
        // The tree can't shift an item, so the moved one is removed and made again. The old handle
        // is dead from here on, and both the tree's selection and the session must hold the new
        // one.
        EXPECT_FALSE(moved == old);
        EXPECT_EQ(b.rig.tree.GetSelection(), moved);
        EXPECT_EQ(b.s.selectedtreenode, moved);
        // The selection is the moved item's: nothing points into the items made anew.
        if (const tEffectPtr e = b.Effect(row.selected)) {
            // The object itself is still the same one; only its position and tree item changed. A
            // drop differs here, as it puts a new object in place.
            EXPECT_EQ(b.s.ef, e);
        }
        if (const tEmitterPtr m = b.Emitter(row.selected)) {
            EXPECT_EQ(b.s.em, m);
        }
        if (row.selected == "Weather") {
            EXPECT_EQ(b.s.folder, b.f.weather);
            // The folder and the effect are exclusive selections. An effect left over from Glint
            // would still be the target of later commands.
            EXPECT_EQ(b.s.ef, nullptr);
        }
        EXPECT_EQ(SavedAndReloaded(*b.f.lib), row.outline);
    }
}

TEST_F(EditCommandsTest, HideUnselectedEmittersTogglesWhatSpawnsAndRenameStartsEditing) {
    rig.Select(f.smoke->node);
    // Reads the effect being previewed again at each call, so the same lambda shows the state
    // after each toggle and selection.
    auto spawning = [&] {
        std::vector<std::string> out;
        for (veEntity* c : rig.preview.playing->children)
            if (auto* em = dynamic_cast<veEmitter*>(c); em && em->getvisible()) out.push_back(em->GetName());
        return out;
    };
    // The return value is the new state of the toggle: 1 while unselected emitters are hidden, 0
    // after the second call, when both emitters spawn again.
    EXPECT_EQ(onHideEmitters(s), 1);
    EXPECT_EQ(spawning(), std::vector<std::string>{"Smoke"});
    rig.Select(f.flame->node);  // the tree's selection follows the same rule
    EXPECT_EQ(spawning(), std::vector<std::string>{"Flame"});
    EXPECT_EQ(onHideEmitters(s), 0);
    EXPECT_EQ(spawning(), (std::vector<std::string>{"Flame", "Smoke"}));
    EXPECT_EQ(rig.preview.plays.back().x, 0);

    onRename(s);
    EXPECT_EQ(rig.tree.editing, f.flame->node);
    // The library is marked as soon as editing starts, before a new name has been entered.
    EXPECT_EQ(s.dirty, 1);
}

// A copy of a member pasted at the top level is a root of its own: deleting
// it asks with the warning and takes only the copy; the member stays.
TEST_F(EditCommandsTest, APastedMemberIsARootOfItsOwn) {
    ScriptedPrompts messages;
    SetPrompts(&messages);
    rig.Select(f.calm->node);
    onCopy(s);
    // The selection has to leave Calm before pasting. With a member of Duo still selected, the
    // copy would join Duo instead of the top level.
    rig.Select(f.fire->node);
    onPaste(s);
    // No number is added: the other Calm is inside Duo, and names only have to differ within one
    // list.
    const tEffectPtr copy = TopLevel(*f.lib, "Calm");
    ASSERT_NE(copy, nullptr);
    rig.Select(copy->node);
    EXPECT_EQ(s.rootef, copy);
    clock.Advance(1000);
    copy->addamount(100, 2.0f);
    // The first snapshot gives the copy its own history id, which is checked below to be no longer
    // zero.
    copy->saveHistory("Amount", s.previewManager(), f.lib->history);
    EXPECT_EQ(&copy->Root(), copy.get());  // its edits go to a history of its own
    EXPECT_NE(copy->historyId, 0);

    messages.answers = {PromptAnswer::Yes};
    onDeleteEffect(s);
    EXPECT_EQ(messages.Questions(),
              std::vector<std::string>{"Please Confirm: Are you sure you want to delete Calm? Warning: You will not be able to undo this!"});
    EXPECT_EQ(Outline(*f.lib), kFixture);
    EXPECT_EQ(SavedAndReloaded(*f.lib), kFixture);
    ResetPrompts();
}

// Undo puts a copy in place and makes its items anew; Delete then takes the
// restored emitter's own item.
TEST_F(EditCommandsTest, DeleteAfterAnUndoTakesTheRestoredItem) {
    ScriptedPrompts messages;
    SetPrompts(&messages);
    rig.Select(f.smoke->node);
    clock.Advance(1000);
    EXPECT_EQ(onClone(s), "Smoke1 emitter cloned");
    clock.Advance(1000);
    EXPECT_EQ(onClone(s), "Smoke2 emitter cloned");
    // Fire held Smoke, Smoke1 and Smoke2 before this step and holds Smoke and Smoke1 after it.
    onUndo(s);  // the snapshot with Smoke1 marked: the tree shows the restored copy
    ASSERT_NE(s.em, nullptr);
    EXPECT_EQ(s.em->GetName(), "Smoke1");
    // The restored objects have new tree items. A session still holding the handle from before
    // Undo would make Delete work on an item that is gone.
    EXPECT_EQ(s.selectedtreenode, s.em->node);
    messages.answers = {PromptAnswer::Yes};
    clock.Advance(1000);
    EXPECT_EQ(onDeleteEffect(s), "Smoke1 emitter deleted");
    // Undo took away Smoke2 and Delete took Smoke1, which leaves the fixture as it began.
    EXPECT_EQ(Outline(*f.lib), kFixture);
    EXPECT_EQ(SavedAndReloaded(*f.lib), kFixture);
    ResetPrompts();
}

// A drop on an emitter or super effect adds a copy and leaves the dragged item in place, as does
// an emitter dropped on an effect. An effect dropped on a folder or a plain effect is moved
// instead.
TEST_F(EditCommandsTest, DropsFollowTheDraggedAndTargetKinds) {
    struct DropRow {
        std::string dragged, target, outline, text;
        std::string message = "";
    };
    const std::string duo = "Duo[Calm(Breeze) Glow(Halo)]";
    const std::string fire = "Fire(Flame(Spark(Glint)) Smoke)";
    // Dropping on an effect moves the dragged one to the list of the target's root: Fire on Rain
    // enters Weather, and Rain on Calm goes to the top level, not into Duo. Nothing happens if it
    // is already there, as with Duo on Fire, or if the target lies inside the dragged effect, as
    // with Fire on Spark. Drops on its own effect gives a second emitter, Drops1.
    const DropRow rows[] = {
        {"Fire", "Weather", duo + " Weather{Rain(Drops) " + fire + "}", ""},
        {"Rain", "Weather", kFixture, ""},
        {"Smoke", "Weather", kFixture, "", ": You can only drag effects into folders"},
        {"Rain", "Flame", "Fire(Flame(Spark(Glint) Rain(Drops)) Smoke) " + duo + " Weather{Rain(Drops)}",
         "Rain effect added to Flame emitter"},
        {"Duo", "Flame", kFixture, ""},
        {"Smoke", "Duo", kFixture, ""},
        {"Smoke", "Rain", fire + " " + duo + " Weather{Rain(Drops Smoke)}", "Smoke emitter added to Rain effect"},
        {"Drops", "Rain", fire + " " + duo + " Weather{Rain(Drops Drops1)}", "Drops1 emitter added to Rain effect"},
        {"Fire", "Duo", fire + " Duo[Calm(Breeze) Glow(Halo) " + fire + "] Weather{Rain(Drops)}",
         "Fire effect added to Duo super effect"},
        {"Calm", "Duo", kFixture, ""},
        {"Rain", "Fire", fire + " " + duo + " Weather{} Rain(Drops)", ""},
        {"Rain", "Calm", fire + " " + duo + " Weather{} Rain(Drops)", ""},
        {"Duo", "Fire", kFixture, ""},
        {"Fire", "Rain", duo + " Weather{Rain(Drops) " + fire + "}", ""},
        {"Duo", "Rain", fire + " Weather{Rain(Drops) " + duo + "}", ""},
        {"Calm", "Fire", fire + " Duo[Glow(Halo)] Weather{Rain(Drops)} Calm(Breeze)", "Calm effect removed"},
        {"Spark", "Fire", "Fire(Flame Smoke) " + duo + " Weather{Rain(Drops)} Spark(Glint)", "Spark effect removed"},
        {"Fire", "Spark", kFixture, ""},
        {"Spark", "Smoke", "Fire(Flame(Spark(Glint)) Smoke(Spark(Glint))) " + duo + " Weather{Rain(Drops)}",
         "Spark effect added to Smoke emitter"},
        {"Smoke", "Flame", kFixture, ""},
        {"Weather", "Fire", kFixture, ""},
        {"Fire", "root", kFixture, ""},
        {"Fire", "Fire", kFixture, ""},
    };
    for (const DropRow& row : rows) {
        SCOPED_TRACE(row.dragged + " on " + row.target);
        Bench b;
        const tEffectPtr dragged = b.Effect(row.dragged);
        // Worked out before the drop, since it decides below whether the history should follow. It
        // is true for Fire, Duo and Rain, and false for Calm and Spark.
        const bool root = dragged && &dragged->Root() == dragged.get();
        if (dragged) {
            b.Select(row.dragged);  // its root gets a history
            // Gives the move something to lose: the effect put in place is a new object, so the
            // picture has to be carried over.
            dragged->ThumbNail = Pixmap(64, 64);
            // A member or sub-effect may carry its root's id (a copy of a root put there).
            dragged->historyId = dragged->Root().historyId;
        }
        const int historyid = dragged ? dragged->historyId : 0;
        b.Select("Glint");  // a selection inside what may move
        // Cleared after the preparation, so that the flag checked below comes from the drop alone.
        b.s.dirty = 0;
        EXPECT_TRUE(b.rig.tree.faults.empty());
        // Counted after both selections, so histories started by them are already included.
        const size_t before = b.f.lib->history.histories.size();
        EXPECT_EQ(DropItem(b.s, b.Node(row.dragged), b.Node(row.target)), row.text);
        EXPECT_EQ(Outline(*b.f.lib), row.outline);
        EXPECT_EQ(b.messages.Shown(), row.message.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{row.message});
        const bool changed = row.outline != kFixture;
        EXPECT_EQ(b.s.dirty, changed ? 1 : 0);
        EXPECT_TRUE(b.Sound());
        if (!changed) {
            // At most the target's root got its first snapshot.
            EXPECT_LE(b.f.lib->history.histories.size(), before + 1);
            continue;
        }
        EXPECT_EQ(SavedAndReloaded(*b.f.lib), row.outline);
        if (!row.text.empty()) {
            // The text is recorded with the effect that gained or lost something, which differs
            // from row to row: Duo for "Calm effect removed", Rain for an added Smoke. All
            // histories are searched, so the rows need not name the effect.
            bool recorded = false;
            for (const auto& [id, list] : b.f.lib->history.histories)
                for (const LibraryItem& snapshot : list->effects) recorded |= snapshot.effect->historyTitle == row.text;
            EXPECT_TRUE(recorded);
        }
        // An added copy leaves the dragged effect where it was, so the checks for a move don't
        // apply to it.
        if (row.text.find(" added to ") != std::string::npos) continue;
        // A move: the moved effect is selected, keeps its thumbnail, and keeps
        // its history only when it was a root.
        const tEffectPtr moved = b.s.ef;
        ASSERT_NE(moved, nullptr);
        // A move places a copy and drops the old object, so the result has to be taken from the
        // session. The bench's lookup by name would still give the old one.
        EXPECT_NE(moved, dragged);
        EXPECT_EQ(moved->GetName(), row.dragged);
        EXPECT_EQ(b.rig.tree.GetSelection(), moved->node);
        EXPECT_FALSE(moved->ThumbNail.IsNull());
        if (root) {
            EXPECT_EQ(moved->historyId, historyid);
        } else {
            // Calm was given Duo's id above. If it kept that id as a root, its later edits would
            // be recorded among Duo's snapshots.
            EXPECT_NE(moved->historyId, historyid);
        }
        EXPECT_EQ(moved->getparent(), nullptr);
    }
}

TEST_F(EditCommandsTest, AFolderNumbersAMovedEffectAfterItsName) {
    ScriptedPrompts messages;
    SetPrompts(&messages);
    // Both effects go into the library and the tree, so that the two still agree when the drop
    // starts. They have no emitters, which tells them apart from the moved Fire in the outline.
    for (const char* name : {"Fire", "Fire1"}) {
        tEffectPtr e = FixtureLibrary::Effect(name);
        f.weather->addeffect(e);
        AddEffectTreeNode(e, f.weather->node, rig.tree);
    }
    // "Fire" and "Fire1" are both taken in Weather, so the number goes on to 2. The name is
    // checked in the folder it enters, not in the list it leaves.
    DropItem(s, f.fire->node, f.weather->node);
    EXPECT_EQ(Outline(*f.lib), "Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops) Fire Fire1 Fire2(Flame(Spark(Glint)) Smoke)}");
    ResetPrompts();
}

// A moved root keeps its history: Undo after the move puts the snapshot
// back where the effect now is.
TEST_F(EditCommandsTest, UndoAfterAMoveIntoAFolderRestoresInThatFolder) {
    ScriptedPrompts messages;
    SetPrompts(&messages);
    rig.Select(f.fire->node);
    clock.Advance(1000);
    // Gives Fire a step that can be undone before it moves.
    EXPECT_EQ(onAddParticle(s), "New emitter created");
    clock.Advance(1000);
    DropItem(s, f.fire->node, f.weather->node);
    ASSERT_NE(s.ef, nullptr);
    EXPECT_EQ(s.ef->GetName(), "Fire");
    // Takes away New Emitter, although that was added while Fire was still at the top level. The
    // snapshot has to replace the effect inside Weather; put back at its old place, Fire would
    // appear twice.
    onUndo(s);
    EXPECT_EQ(Outline(*f.lib), "Duo[Calm(Breeze) Glow(Halo)] Weather{Rain(Drops) Fire(Flame(Spark(Glint)) Smoke)}");
    EXPECT_EQ(SavedAndReloaded(*f.lib), Outline(*f.lib));
    ResetPrompts();
}

}  // namespace

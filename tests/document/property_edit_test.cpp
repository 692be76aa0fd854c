// The two sequences every property handler ends with, the preview update
// under them and the number fields' conversion.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "document/property_edit.h"
#include "support/session_rig.h"

namespace {

// Leading blanks and tabs are skipped, one sign may follow, and reading stops at the first
// character that is not a digit, so "12.7" gives 12 and "- 3" gives 0. Saturation goes by value
// and not by length: the long run of zeros still gives -12, while 2147483648 becomes INT_MAX.
TEST(NumberFieldValueTest, ReadsALeadingIntegerAndSaturates) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},
        {"150", 150},
        {"  42", 42},
        {"\t 5", 5},
        {"-", 0},
        {"+7", 7},
        {"-12x", -12},
        {"12.7", 12},
        {"1e5", 1},
        {"abc", 0},
        {"- 3", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-00000000000000000000012", -12},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFieldValue(c.text), c.value) << '"' << c.text << '"';
}

class PropertyEditTest : public SessionTest {
protected:
    // The base set-up has to come first, because the selection uses the fixture's Smoke node. The
    // tests then edit Smoke through s.em.
    void SetUp() override {
        SessionTest::SetUp();
        SelectUnmarked(f.smoke->node);
    }
    // Relies on Smoke being the last child of the playing effect. The cast is unchecked and the
    // pointer is not tested, so call it only while something plays.
    const veEmitter& PlayingSmoke() const {
        return *static_cast<const veEmitter*>(rig.preview.playing->children.back());
    }
    // Returns a reference into Fire's history list, so read it before the next edit can change
    // that list.
    const tEffectPtr& LastSnapshot() const {
        return f.lib->history.getHistory(f.fire->historyId)->effects.back().effect;
    }
};

TEST_F(PropertyEditTest, LiveEditsRefreshTheTitleOnlyOnTheFirstChange) {
    const veEffect* copy = rig.preview.playing.get();
    s.em->setzlayer(3);
    FinishLiveEdit(s, "Smoke emitter layer set to 3");
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(view.titles, 1);
    EXPECT_EQ(rig.preview.playing.get(), copy);  // the running copy took the change
    EXPECT_EQ(PlayingSmoke().getzlayer(), 3);
    EXPECT_EQ(LastSnapshot()->historyTitle, "Smoke emitter layer set to 3");
    EXPECT_EQ(view.history.refresh, 1);

    // A full second between the edits keeps them as separate entries: the starting snapshot plus
    // two edits makes three.
    clock.Advance(1000);
    FinishLiveEdit(s, "Smoke emitter layer set to 4");
    EXPECT_EQ(view.titles, 1);
    EXPECT_EQ(f.lib->history.getHistory(f.fire->historyId)->effects.size(), 3u);
}

TEST_F(PropertyEditTest, RestartEditsPlayAFreshCopyInPlaceAndAlwaysRefreshTheTitle) {
    // Moved off the origin, so a restart that lost the position would show up as 0, 0.
    rig.preview.playing->SetX(10);
    rig.preview.playing->SetY(-20);
    const veEffect* copy = rig.preview.playing.get();
    s.em->setsingleparticle(1);
    FinishRestartEdit(s, "Smoke emitter single particle set to true");
    EXPECT_NE(rig.preview.playing.get(), copy);
    EXPECT_EQ(rig.preview.plays.back().x, 10);
    EXPECT_EQ(rig.preview.plays.back().y, -20);
    EXPECT_EQ(view.titles, 1);
    clock.Advance(1000);
    FinishRestartEdit(s, "Smoke emitter one shot particle set to true");
    EXPECT_EQ(view.titles, 2);
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(LastSnapshot()->historyTitle, "Smoke emitter one shot particle set to true");

    // A live edit of a single-particle emitter restarts too, in place.
    const size_t plays = rig.preview.plays.size();
    FinishLiveEdit(s, "Smoke emitter layer set to 1");
    EXPECT_EQ(rig.preview.plays.size(), plays + 1);
    EXPECT_EQ(rig.preview.plays.back().x, 10);

    // Nothing playing: the restart plays at the origin.
    rig.preview.playing.reset();
    FinishRestartEdit(s, "Smoke emitter one shot particle set to false");
    EXPECT_EQ(rig.preview.plays.back().x, 0);
    EXPECT_EQ(rig.preview.plays.back().y, 0);
}

TEST_F(PropertyEditTest, TypingANumberKeepsTheFinalValueInTheHistory) {
    // The second key comes 100 ms after the first and replaces its entry; the third comes 300 ms
    // after the second and gets its own. With the starting snapshot that leaves three entries, not
    // four.
    clock.Set(0);
    const struct {
        int64_t ms;
        const char* text;
    } keys[] = {{0, "1"}, {100, "15"}, {400, "150"}};
    for (const auto& k : keys) {
        clock.Set(k.ms);
        const int value = NumberFieldValue(k.text);
        s.em->SetHandleX(value);
        FinishLiveEdit(s, "Smoke emitter handle x set to " + std::to_string(value));
    }
    const auto& list = f.lib->history.getHistory(f.fire->historyId)->effects;
    ASSERT_EQ(list.size(), 3u);  // "15" took the place of "1"
    EXPECT_EQ(list[1].effect->historyTitle, "Smoke emitter handle x set to 15");
    EXPECT_EQ(list[2].effect->historyTitle, "Smoke emitter handle x set to 150");
    // The snapshot must hold the typed value itself, not just a title that mentions it.
    EXPECT_EQ(static_cast<const veEmitter*>(list[2].effect->children.back())->GetHandleX(), 150);
    EXPECT_EQ(PlayingSmoke().GetHandleX(), 150);
}

// Without a running copy there is nothing to update, yet the change mark and the snapshot must not
// depend on the preview.
TEST_F(PropertyEditTest, AnEditWithNothingPlayingStillMarksAndRecords) {
    rig.preview.playing.reset();
    clock.Advance(1000);
    FinishLiveEdit(s, "Smoke emitter layer set to 2");
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(LastSnapshot()->historyTitle, "Smoke emitter layer set to 2");
}

}  // namespace

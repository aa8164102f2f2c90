// Faults of the pipeline's designer data and repeated calls: each is one error line at most, and
// the level goes on without a crash, an endless walk, a double build or a wrong restore.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/color.h"
#include "game/pool_manager.h"
#include "tests/game/chain_level_fixture.h"
#include "tests/support/case_name.h"

namespace chaintest {
namespace {

using Qorv_Rillwright::Scripts::Core::PoolManager;
using Scene = nlohmann::json;

// Runs a table of cases, each with saved ids, an optional edit of the scene's JSON, a function
// that plays on the started level, and the error text expected. The test body seeds the store,
// starts the level, calls the case's function and then counts error lines, so errors from both the
// start and the play are covered. Small helpers change the parsed scene in place before it is
// built. The case functions reach the level through a fixture class that makes the needed base
// members public.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Declared ahead because MendCase names it in a function type, while the class itself needs
// MendCase as its parameter type.
class ChainMend;

struct MendCase {
    const char* name;
    std::vector<std::string> saved;
    // A null function leaves the scene text as it was loaded.
    std::function<void(Scene&)> edit;
    // Runs on the started level; checks what still works.
    std::function<void(ChainMend&)> run;
    // Matched as a part of the line, so a case gives only the words that identify its error.
    const char* error;  // the one error line expected ("" for none)
};

// The functions in kCases are not members of the fixture, so they can only call what is public
// here.
class ChainMend : public ChainLevelTest, public ::testing::WithParamInterface<MendCase> {
public:
    using ChainLevelTest::InitLevel;
    using ChainLevelTest::NodeData;
    using ChainLevelTest::RunUntil;
    using ChainLevelTest::WalkTo;
    void Run(int frames) { Frames(frames); }
    int ends() const { return levelEnds; }
};

// Looks at top objects only and does nothing when the name is not found, whereas Top throws.
void Edit(Scene& scene, const std::string& part, const std::function<void(Scene&)>& change) {
    for (Scene& object : scene["objects"])
        if (object["name"] == part) change(object);
}

// Returns a reference into the scene, so assigning through it edits the scene itself.
Scene& PartFields(Scene& part) {
    return ChainLevelTest::Fields(part, "PartStructure");
}

void DropUuid(Scene& part) {
    // After an erase the next component moves into index i, so i steps back to visit it. At i = 0
    // the unsigned index wraps round and the loop's increment brings it back to 0.
    auto& components = part["components"];
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]["type"] == "UUID") components.erase(i--);
}

// Switches the zone-off effect of a part's build sequence off, so the zone stays enabled.
void KeepZoneOn(ChainMend& t, int k) {
    // Relies on the zone-off effect being the first in the sequence, and has to run before the
    // part is built.
    t.Part(k)->visibleBuildFeedbacks()->effects[0].active = false;
}

const std::vector<MendCase> kCases = {
    {"ZoneFiresItsPurchaseOnce",
     {},
     nullptr,
     [](ChainMend& t) {
         KeepZoneOn(t, 1);
         int purchases = 0;
         t.Zone(1)->AddZonePurchased([&] { ++purchases; });
         // A failed ASSERT leaves only this function; the error check in the test body still runs.
         ASSERT_TRUE(t.PayZone(1));
         t.Run(120);  // the worker stays in the still enabled zone
         EXPECT_EQ(purchases, 1);
         EXPECT_TRUE(t.ZoneOpen(2));
         EXPECT_EQ(t.SavedIds(), std::vector<std::string>{kId1});
     },
     ""},
    {"FinalPipeOpensOnce",
     {kId1, kId2, kId3},
     nullptr,
     [](ChainMend& t) {
         EXPECT_TRUE(t.Final()->isOpen());
         t.Run(90);  // the final sequence has ended the level
         ASSERT_EQ(t.ends(), 1);
         // The repeated calls have to report the pipe as done without starting the final sequence
         // again. The 2 s that follow are twice the time that sequence needs to end the level.
         EXPECT_TRUE(t.Final()->CheckThisPart());
         EXPECT_TRUE(t.Part(3)->CheckThisPart());
         t.Run(120);
         EXPECT_EQ(t.ends(), 1);
     },
     ""},
    {"BuildingACompletedPartDoesNothing",
     {kId1},
     nullptr,
     [](ChainMend& t) {
         // Part 1 was restored from its id, so the call has to leave its build sequence idle and
         // must not open zone 2 a second time.
         t.Part(1)->BuildStructure();
         EXPECT_FALSE(t.Part(1)->visibleBuildFeedbacks()->IsPlaying());
         t.Run(60);
         EXPECT_TRUE(t.ZoneOpen(2));
         EXPECT_EQ(t.Zone(2)->transform().localScale(), glm::vec3(1.0f)) << "opened once";
     },
     ""},
    {"ReactivationKeepsTheBill",
     {},
     nullptr,
     [](ChainMend& t) {
         engine::Object& part = t.Part(1)->gameObject();
         part.SetActive(false);
         part.SetActive(true);
         t.Part(1)->CheckThisPart();  // its zone went with it: open it again
         // Switching the part off and on activates it again; a bill set up twice would show as two
         // lines or as 12 wood owed.
         EXPECT_EQ(t.Zone(1)->Owed(ResourceType::Wood), 6);
         EXPECT_EQ(t.Zone(1)->resourceInput().size(), 1u);
         ASSERT_TRUE(t.PayZone(1));
         EXPECT_EQ(t.SavedIds(), std::vector<std::string>{kId1});
     },
     ""},
    {"BillLongerThanTheSlots",
     {},
     nullptr,
     [](ChainMend& t) {
         // The zone has three slots, 0 to 2, so index 3 has nowhere to be shown. The line still
         // joins the bill, making two with the wood.
         t.Zone(1)->SetupResourceInput(t.NodeData(ResourceType::Gold), 2, 3);
         EXPECT_EQ(t.Zone(1)->Owed(ResourceType::Gold), 2) << "still owed";
         EXPECT_EQ(t.Zone(1)->resourceInput().size(), 2u);
     },
     "has no icon or count slot"},
    {"NegativeLineCount",
     {},
     nullptr,
     [](ChainMend& t) {
         t.Zone(1)->SetupResourceInput(t.NodeData(ResourceType::Gold), -4, 1);
         EXPECT_EQ(t.Zone(1)->Owed(ResourceType::Gold), 0);
         ASSERT_TRUE(t.PayZone(1)) << "a line of 0 is paid off at once";
     },
     "asks for -4 units"},
    {"ZoneWithoutCommander",
     {},
     nullptr,
     [](ChainMend& t) {
         // The steps of PayZone are written out so that the commander can be taken away between
         // the worker's arrival and the last payment.
         ASSERT_TRUE(t.RunUntil([&] { return t.Zone(1)->transform().localScale().x >= 1; }, 3));
         ASSERT_TRUE(t.WalkTo(t.ZoneCentre(1), 0.3f));
         t.Zone(1)->SetCommander(nullptr);
         ASSERT_TRUE(t.RunUntil([&] { return t.Part(1)->isCompleted(); }, 5)) << "still builds";
     },
     "paid without a commander"},
    {"PartWithoutUuid",
     {kId1},
     [](Scene& scene) { Edit(scene, "Part1", DropUuid); },
     [](ChainMend& t) {
         EXPECT_FALSE(t.Part(1)->isCompleted()) << "nothing to restore it by";
         ASSERT_TRUE(t.PayZone(1));
         // The one id is the seeded one; building a part that has no id adds none.
         EXPECT_EQ(t.SavedIds(), std::vector<std::string>{kId1}) << "nothing more saved";
     },
     "no UUID component"},
    {"EmptyStoredId",
     {},
     [](Scene& scene) {
         Edit(scene, "Part2", [](Scene& part) {
             ChainLevelTest::Fields(part, "UUID") = {{"m_UUID", ""}, {"m_IDBackup", ""}};
         });
     },
     [](ChainMend& t) {
         ASSERT_TRUE(t.PayZone(1));
         ASSERT_TRUE(t.PayZone(2));
         EXPECT_EQ(t.SavedIds(), std::vector<std::string>{kId1}) << "a made id is not saved";
     },
     "no stored id"},
    {"RepeatedId",
     {kId1},
     [](Scene& scene) {
         // Both fields carry part 1's id, so a restore by id alone would mark part 2 as built as
         // well.
         Edit(scene, "Part2", [](Scene& part) {
             ChainLevelTest::Fields(part, "UUID") = {{"m_UUID", kId1}, {"m_IDBackup", kId1}};
         });
     },
     [](ChainMend& t) {
         EXPECT_TRUE(t.Part(1)->isCompleted());
         EXPECT_FALSE(t.Part(2)->isCompleted()) << "not restored by part 1's id";
         EXPECT_TRUE(t.ZoneOpen(2));
     },
     "is already the id of 'Part1'"},
    {"CycleInTheChain",
     {kId1, kId2, kId3},
     [](Scene& scene) {
         // Points part 3's next link at its own previous part, so the walk turns back instead of
         // reaching the final pipe. All three ids are saved because an unbuilt part would stop the
         // walk before the loop.
         Edit(scene, "Part3", [&](Scene& part) {
             PartFields(part)["_nextPart"] =
                 PartFields(ChainLevelTest::Top(scene, "Part3"))["_previousPart"];
         });
     },
     [](ChainMend& t) {
         EXPECT_TRUE(t.Part(1)->isCompleted());
         EXPECT_FALSE(t.Final()->isOpen());
     },
     "comes back here"},
    {"VillageWithoutConfetti",
     {},
     [](Scene& scene) {
         ChainLevelTest::Fields(ChainLevelTest::Top(scene, "Village"), "Village")
             .erase("_prefabConfettiEffect");
     },
     [](ChainMend& t) {
         t.TheVillage()->OnLightVillage();
         // 1.5 s is longer than three bursts 0.3 s apart would take, so a count still at 3 means
         // that none was made.
         t.Run(90);
         EXPECT_EQ(t.TheVillage()->material()->GetColor("_EmissionColor"), t.TheVillage()->color());
         EXPECT_EQ(t.TheVillage()->countExplosion(), 3) << "no burst";
         EXPECT_FALSE(PoolManager::HasPool("Confetti"));
     },
     "no _prefabConfettiEffect"},
};

TEST_P(ChainMend, OneErrorLineAndTheLevelGoesOn) {
    const MendCase& c = GetParam();
    savedIds = c.saved;
    // Covers every bill, the largest being silver with 6 + 3 = 9, so no case stalls for lack of
    // stock.
    savedStock = StockText(9, 9, 9);
    edit = c.edit;
    StartLevel();
    c.run(*this);
    const std::string errors = Errors();
    if (std::string(c.error).empty()) {
        EXPECT_EQ(errors, "");
    } else {
        EXPECT_EQ(Occurrences(errors, c.error), 1u) << errors;
        // A single line break in the log means that a second error with other words fails the case
        // too.
        EXPECT_EQ(Occurrences(errors, "\n"), 1u) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChainMend, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return rwtest::CaseName(info.param.name); });

}  // namespace
}  // namespace chaintest

// Bad designer data and unsafe moments around the worker, the nodes and the pickups: each is one
// clear log line (or a clear error to the caller), and the rest of the level goes on.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/spline_path.h"
#include "engine/data/field_context.h"
#include "engine/data/resources.h"
#include "game/commands.h"
#include "game/fall_resource.h"
#include "game/idle_state.h"
#include "game/instrument.h"
#include "game/pool_manager.h"
#include "game/resource.h"
#include "game/resource_node.h"
#include "game/spline_object_placement.h"
#include "game/work_state.h"
#include "tests/game/worker_level_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::SplineObjectPlacement;
using Qorv_Rillwright::Scripts::Core::PoolManager;
using Qorv_Rillwright::Scripts::InteractionObjects::FallResource;
using Qorv_Rillwright::Scripts::Logic::Instruments::Instrument;
using Qorv_Rillwright::Scripts::Logic::Players::Commander::BuildingConstructionCommand;
using Qorv_Rillwright::Scripts::Logic::Players::States::IdleState;
using Qorv_Rillwright::Scripts::Logic::Players::States::IState;
using Qorv_Rillwright::Scripts::Logic::Players::States::WorkState;
using Qorv_Rillwright::Scripts::Logic::ResourceNodes::Resource;
using workertest::ResourceType;

// The table's lambdas are not members of the fixture, so they can use only its public names. The
// using lines make the inherited helpers public for them; a helper newly needed by a row has to be
// added here.
class MendLevel : public workertest::WorkerLevelTest {
public:
    using WorkerLevelTest::Count;
    using WorkerLevelTest::data;
    using WorkerLevelTest::Frame;
    using WorkerLevelTest::Frames;
    using WorkerLevelTest::InitLevel;
    using WorkerLevelTest::location;
    using WorkerLevelTest::NodeData;
    using WorkerLevelTest::PickupsOut;
    using WorkerLevelTest::Press;
    using WorkerLevelTest::RunUntil;
    using WorkerLevelTest::Spawner;
    using WorkerLevelTest::Steer;
    using WorkerLevelTest::ToolShown;
    using WorkerLevelTest::worker;
    using WorkerLevelTest::WorkerPosition;

    // Returns the component on the template itself, not on a copy in the level. Rows change it
    // before InitLevel() so that the worker or pickup made from it carries the change. The name
    // and the component must exist, as neither pointer is checked.
    template <class T>
    T& TemplateComponent(const char* name) {
        return *engine::Resources::LoadTemplate(name)->GetComponent<T>();
    }
    // Hits the node of `type` until it breaks.
    void BreakNode(ResourceType type) {
        // The spawner is asked for its node again on each turn, and the loop ends when it returns
        // null. A spawner without a node therefore costs no hits, and a node that never broke
        // would hang the test.
        auto* spawner = Spawner(type);
        while (auto* node = spawner->resourceNode())
            node->Interaction(nullptr);
    }
};

// One row is a whole scenario: act brings about the bad moment, the logged lines are compared, and
// check then looks at what is left of the level.
struct MendCase {
    const char* name;
    // The row calls InitLevel() itself, when it needs it, because much of the bad data must be in
    // place before the level starts.
    std::function<void(MendLevel&)> act;
    // Fragments of the error (and exception) lines expected, one each, in order.
    std::vector<std::string> errors;
    // Matched like the errors: the same number of lines, in the same order, each holding its
    // fragment.
    std::vector<std::string> warnings;
    // What still works afterwards.
    std::function<void(MendLevel&)> check;
};

class WorkerMend : public MendLevel, public ::testing::WithParamInterface<MendCase> {};

TEST_P(WorkerMend, IsOneClearLineAndTheRestGoesOn) {
    GetParam().act(*this);
    // The lines are read after act and before check, so whatever check sets off later is not
    // counted among the errors here.
    const auto errors = log().Texts(engine::LogLevel::Error);
    // The sizes must agree before the loop starts, since it uses the index of a logged line to
    // read the expected list. That is why this is an ASSERT, which ends the test on a mismatch.
    ASSERT_EQ(errors.size(), GetParam().errors.size()) << Errors();
    for (size_t i = 0; i < errors.size(); ++i)
        EXPECT_NE(errors[i].find(GetParam().errors[i]), std::string::npos) << errors[i];
    const auto warnings = log().Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), GetParam().warnings.size());
    for (size_t i = 0; i < warnings.size(); ++i)
        EXPECT_NE(warnings[i].find(GetParam().warnings[i]), std::string::npos) << warnings[i];
    // No row may lead to an exception line in the log, not even those that expect errors.
    EXPECT_TRUE(log().Texts(engine::LogLevel::Exception).empty());
    // The last two rows give nullptr here, and calling an empty std::function would throw.
    if (GetParam().check) GetParam().check(*this);
}

const MendCase kMends[] = {
    {"SearchMaskHoldingTheWorkersOwnLayer",
     [](MendLevel& t) {
         // The template's search settings are read first, to prove that the mask holds just the
         // Interactable layer before the row relies on it.
         auto& player = t.TemplateComponent<workertest::Player>("Player");
         auto props = player.findTargetProps();
         EXPECT_EQ(props.LayerMask, engine::LayerMask::GetMask({"Interactable"}))
             << "the shipped search looks at the nodes' layer only";
         // Moving the worker's template onto that layer makes its own search mask include it. This
         // has to come before InitLevel(), where the warning is expected.
         engine::Resources::LoadTemplate("Player")->SetLayer(
             engine::LayerMask::NameToLayer("Interactable"));
         t.InitLevel();
     },
     {},
     {"the search mask holds the worker's own layer"},
     [](MendLevel& t) { EXPECT_TRUE(t.worker().IsIn<IdleState>()); }},

    {"EnteringAStateThatWasNeverAdded",
     [](MendLevel& t) {
         t.InitLevel();
         t.Frame();
         t.worker().Command(BuildingConstructionCommand(1.0f, nullptr));  // work, hammer shown
         // A local class gives a state type that no other code can have added to the machine.
         class Stranger : public IState {
             void Enter() override {}
             void Update() override {}
             void PhysicsUpdate() override {}
             void Exit() override {}
         };
         // The exception is caught here because the row checks its text as well as its type: it
         // must name the state and say what is wrong with it.
         try {
             t.worker().stateMachine()->Enter<Stranger>();
             ADD_FAILURE() << "no error";
         } catch (const std::out_of_range& e) {
             EXPECT_NE(std::string(e.what()).find("Stranger"), std::string::npos) << e.what();
             EXPECT_NE(std::string(e.what()).find("never added"), std::string::npos) << e.what();
         }
         // Looking a state up fails in the same way as entering it, so neither call hands back a
         // null state.
         EXPECT_THROW(t.worker().stateMachine()->GetState<Stranger>(), std::out_of_range);
     },
     {},
     {},
     [](MendLevel& t) {
         EXPECT_TRUE(t.worker().IsIn<WorkState>()) << "the active state was left alone";
         // "None" with a capital is the name of the tool type shown during building, while "none"
         // in lower case means that no tool is shown. Had the failed Enter left the work state
         // first, the tool would be expected to be gone.
         EXPECT_EQ(t.ToolShown(), "None") << "and not exited";
     }},

    {"LevelWithoutALocation",
     [](MendLevel& t) {
         // The location is looked up by its tag, so taking the tag away hides it while the object
         // itself stays in the level.
         t.location->gameObject().SetTag("Untagged");
         t.InitLevel();
         t.Press();
         t.Frame();
         t.Steer({1.0f, 0.0f});
         // The worker runs long enough to pass x = 20, which shows that movement goes on with no
         // location to bound it. The missing location must still give one error line, not one per
         // frame.
         t.Frames(4 * 60);
     },
     {"no LocationController on an object tagged \"Location\""},
     {},
     [](MendLevel& t) { EXPECT_GT(t.WorkerPosition().x, 20.0f) << "runs, unbounded"; }},

    {"NodeDataWithoutNodeTemplates",
     [](MendLevel& t) {
         // Cleared before the level starts, so the silver spawner has nothing to make a node from.
         // The ten frames after that would reveal an error repeated each frame.
         t.NodeData(ResourceType::Silver)->NodeTemplates.clear();
         t.InitLevel();
         t.Frames(10);
     },
     {"node data 'SilverData' has no node templates"},
     {},
     [](MendLevel& t) {
         EXPECT_EQ(t.Spawner(ResourceType::Silver)->resourceNode(), nullptr);
         // Another spawner is worked to the end, to show that the bad silver data stopped silver
         // alone.
         t.BreakNode(ResourceType::Wood);
         EXPECT_TRUE(t.Spawner(ResourceType::Wood)->isWorkedOut());
     }},

    {"NodeDataWithoutAPickupTemplate",
     [](MendLevel& t) {
         t.NodeData(ResourceType::Gold)->ResourceTemplate = nullptr;
         t.InitLevel();
         // Breaking the node takes one or more hits, yet the missing template may be reported just
         // once.
         t.BreakNode(ResourceType::Gold);
     },
     {"node data 'GoldData' has no pickup template"},
     {},
     [](MendLevel& t) {
         EXPECT_EQ(t.PickupsOut(), 0);
         EXPECT_TRUE(t.Spawner(ResourceType::Gold)->isWorkedOut());
         // Without pickups the node still goes through its normal end: it counts as worked out and
         // its ruined object appears.
         EXPECT_TRUE(t.Spawner(ResourceType::Gold)->ruinedNodeObject()->activeSelf());
     }},

    {"SpawnerSequenceWithoutAFloatingText",
     [](MendLevel& t) {
         auto* spawner = t.Spawner(ResourceType::Wood);
         // The feedback player stays on the spawner and loses only its effects, so what is
         // reported is the missing text, not a missing component.
         spawner->gameObject().GetComponent<engine::FeedbackPlayer>()->effects.clear();
         t.InitLevel();
         t.BreakNode(ResourceType::Wood);
     },
     {"SpawnerWood': _floatingTextFeedback holds no floating text"},
     {},
     [](MendLevel& t) { EXPECT_EQ(t.PickupsOut(), 9); }},

    {"SecondBuildingCommandWhileOneRuns",
     [](MendLevel& t) {
         t.InitLevel();
         t.Frame();
         t.worker().Command(BuildingConstructionCommand(1.0f, nullptr));
         t.Frames(30);
         // The second command comes halfway through the first, which lasts 1.0 second, or 60
         // frames at 60 frames a second. The new building should therefore end at frame 90 and not
         // at frame 60.
         t.worker().Command(BuildingConstructionCommand(1.0f, nullptr));
     },
     {},
     {},
     [](MendLevel& t) {
         // This brings the count to 70 frames. If the first building's end still took effect, the
         // worker would already be idle with the tool hidden.
         t.Frames(40);  // past the end of the first building
         EXPECT_TRUE(t.worker().IsIn<WorkState>());
         EXPECT_TRUE(t.worker().workState()->isBuilding());
         EXPECT_EQ(t.ToolShown(), "None");
         // From frame 70 to frame 90 is about 0.33 seconds, so 0.4 leaves a small margin and still
         // fails if the time was added up or started again later.
         EXPECT_TRUE(t.RunUntil([&] { return t.worker().IsIn<IdleState>(); }, 0.4));
         // A further 60 frames show that nothing left over from either command moves the worker
         // out of idle.
         t.Frames(60);
         EXPECT_TRUE(t.worker().IsIn<IdleState>());
     }},

    {"TwoToolViewsOfOneType",
     [](MendLevel& t) {
         auto& tools = t.TemplateComponent<Instrument>("Player");
         // With its type changed, the silver pick becomes a second view for wood, and silver is
         // left with no view at all. The two expected errors come from these two effects.
         tools._instrumentViews[2]->_resourceType = ResourceType::Wood;  // the silver pick
         t.InitLevel();
         t.worker().components().Instrument->Change(ResourceType::Wood);
         EXPECT_EQ(t.worker().components().Instrument->activeInstrument()->gameObject().name(),
                   "Axe");
         // A shown tool blocks Change, so without this Hide the request for silver would be
         // ignored and its error would not be logged.
         t.worker().components().Instrument->Hide();
         t.worker().components().Instrument->Change(ResourceType::Silver);
     },
     {"tool view 'PickSilver' repeats type 1; the first view of it is kept", "no tool for type 2"},
     {},
     [](MendLevel& t) { EXPECT_EQ(t.ToolShown(), "none"); }},

    {"PickupGravityOfZeroOrLess",
     [](MendLevel& t) {
         auto& pickup = t.TemplateComponent<Resource>("WoodPickup");
         engine::FieldReader reader("WoodPickup.json", "object 'WoodPickup'");
         // The value goes through the same field reading as designer data, which is where -3 is
         // reported and replaced by kMinimumGravity. Setting the field directly would skip that.
         engine::ReadFields(engine::DataJson::parse(R"({"_gravity": -3})"), pickup, reader);
         EXPECT_EQ(pickup.gravity(), Resource::kMinimumGravity);
         t.InitLevel();
         t.Spawner(ResourceType::Wood)->resourceNode()->Interaction(nullptr);
     },
     {"Resource 'WoodPickup': _gravity -3"},
     {},
     [](MendLevel& t) {
         // With the replaced gravity the pickups must still come down and be collected. One hit
         // drops three of them, hence the count of 3 below.
         EXPECT_TRUE(t.RunUntil([&] { return t.PickupsOut() == 0; }, 20.0));
         EXPECT_EQ(t.Count(ResourceType::Wood), 3) << "every unit arrives";
     }},

    {"PickupArrivingAfterThePoolsWereCleared",
     [](MendLevel& t) {
         t.InitLevel();
         t.Spawner(ResourceType::Wood)->resourceNode()->Interaction(nullptr);
         // The pools are emptied while the hit effect and three pickups are still in use. Each of
         // these four objects then finds no pool on its return, which gives the four errors, the
         // effect's first.
         PoolManager::ClearPool();
         t.RunUntil([&] { return t.PickupsOut() == 0; }, 3.0);
     },
     {"ParticleController: \"HitFx\" has no pool to go back to",
      "Resource: \"WoodPickup\" has no pool to go back to", "Resource: \"WoodPickup\"",
      "Resource: \"WoodPickup\""},
     {},
     [](MendLevel& t) { EXPECT_EQ(t.Count(ResourceType::Wood), 3); }},

    {"PickupWhoseWorkerIsGone",
     [](MendLevel& t) {
         t.InitLevel();
         t.Spawner(ResourceType::Wood)->resourceNode()->Interaction(nullptr);
         // The worker is removed at once, while the pickups are out. They must finish without it
         // and go back to their pool, where the check finds all three.
         engine::DestroyImmediate(&t.worker().gameObject());
         EXPECT_TRUE(t.RunUntil([&] { return t.PickupsOut() == 0; }, 3.0));
     },
     {},
     {},
     [](MendLevel&) { EXPECT_EQ(PoolManager::PooledCount("WoodPickup"), 3u); }},

    {"FallingPickupWhoseTargetIsDestroyedMidFlight",
     [](MendLevel& t) {
         engine::Object* target = engine::Object::Create("Target");
         target->transform().SetPosition({10.0f, 0.0f, 0.0f});
         engine::Object* prefab = engine::Object::CreateTemplate("Nugget");
         // The speed is set on the template before the first copy is taken from the pool, so that
         // the nugget made from it has the same value.
         prefab->AddComponent<FallResource>()->_speedAnim = 1.0f;
         engine::Object* nugget = PoolManager::GetPool(prefab, {0.0f, 0.0f, 0.0f});
         nugget->GetComponent<FallResource>()->MoveTo(&target->transform());
         t.Frames(10);
         // By now the nugget has been moving for ten frames towards a target 10 units away. The
         // two frames that follow give it the chance to notice the loss and return itself to the
         // pool.
         engine::Destroy(target);
         t.Frames(2);
         EXPECT_FALSE(nugget->activeSelf());
         EXPECT_EQ(PoolManager::PooledCount("Nugget"), 1u);
     },
     {},
     {},
     nullptr},

    {"SplinePlacementWithoutASpline",
     [](MendLevel& t) {
         engine::Object* rail = engine::Object::Create("Rail");
         engine::Object* cart = engine::Object::Create("Cart");
         // The parent must be set before the component is added, because the placement looks for a
         // spline on its parent. The check right after AddComponent shows that it has already
         // turned itself off by then.
         cart->transform().SetParent(&rail->transform());
         auto* placement = cart->AddComponent<SplineObjectPlacement>();
         EXPECT_FALSE(placement->enabled());
         // The placement is off, so these frames must add no second error line.
         t.Frames(5);
     },
     {"SplineObjectPlacement on 'Cart': its parent has no SplinePath"},
     {},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Mends, WorkerMend, ::testing::ValuesIn(kMends),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

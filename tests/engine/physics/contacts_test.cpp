/*
 * Drives trigger contacts through real physics steps and compares the exact sequence of Enter,
 * Stay and Exit calls with what is expected. A test changes the scene, runs a step, and reads the
 * trace that the recorders on both objects append to, so the trace has to be cleared before the
 * step under test. The table cases describe a contact's life as pairs of an action and the calls
 * it should cause. The tests after them cover what delivery does when a handler destroys, disables
 * or throws, and the order of pairs and receivers.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using rwtest::ContactRecorder;
using rwtest::ContactTrace;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Activates its target from inside the first physics step it sees.
struct Activator : engine::Component {
    RW_COMPONENT("Tests.Activator")
    engine::Ref<engine::Object> target;
    // Dropping the target makes this act once: later steps, including a second one in the same
    // frame, find it null and do nothing.
    void OnPhysicsStep() override {
        if (auto* t = target.get()) t->SetActive(true);
        target = nullptr;
    }
};

// The zone reaches 1.5 along x and the player's radius is 0.5, so they touch up to x = 2. The
// first point is the zone's centre and the second is well clear of it.
const glm::vec3 kInside(0.0f, 0.0f, 0.0f);
const glm::vec3 kOutside(5.0f, 0.0f, 0.0f);

// A static box trigger "Zone" at the origin and a kinematic "Player" with a sphere collider,
// both recording their contact calls.
class ContactTest : public rwtest::PhysicsTest {
protected:
    // The base set-up has to come first, since it boots the world and installs physics. The zone's
    // collider is created before the player's, which is why the zone's call leads in the expected
    // traces. The closing step lets the components start while the player is still outside, so
    // tests begin with no contact.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = Make("Zone");
        zone_box = zone->AddComponent<engine::BoxCollider>(glm::vec3(3.0f, 2.0f, 3.0f));
        zone_box->SetTrigger(true);
        zone_rec = zone->AddComponent<ContactRecorder>(trace, "zone");
        player = Make("Player", kOutside);
        body = player->AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        player_sphere = player->AddComponent<engine::SphereCollider>(0.5f);
        player_rec = player->AddComponent<ContactRecorder>(trace, "player");
        Step();
    }
    // The calls delivered during one physics step.
    ContactTrace StepTrace() {
        trace->clear();
        Step();
        // Returned by value, so the next clear of the shared trace does not change a result
        // already taken.
        return *trace;
    }

public:  // the table's steps act on these
    // Shared with the recorders because this fixture's members are destroyed before its base
    // class; a recorder that lives longer still holds a valid trace.
    std::shared_ptr<ContactTrace> trace = std::make_shared<ContactTrace>();
    // These pointers own nothing and are not reset when a test destroys what they point at. After
    // such a step, later actions in the same test must not go through the stale pointer.
    engine::Object* zone = nullptr;
    engine::BoxCollider* zone_box = nullptr;
    ContactRecorder* zone_rec = nullptr;
    engine::Object* player = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::SphereCollider* player_sphere = nullptr;
    ContactRecorder* player_rec = nullptr;
    // Set only by the case that parents the player under another body; null in the others.
    engine::Object* carrier = nullptr;
};

const ContactTrace kEnter = {"zone.Enter(Player)", "player.Enter(Zone)"};
const ContactTrace kStay = {"zone.Stay(Player)", "player.Stay(Zone)"};
const ContactTrace kExit = {"zone.Exit(Player)", "player.Exit(Zone)"};
const ContactTrace kNone = {};

// The steps of one case build on each other: each action starts from the scene and contacts the
// previous step left behind.
struct ContactStep {
    std::function<void(ContactTest&)> act;  // before the step
    ContactTrace expected;                  // calls during the step
};
struct ContactCase {
    const char* name;
    std::vector<ContactStep> steps;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

void Nothing(ContactTest&) {}
// Moves by way of the rigid body, so the body must still exist. The teleport case sets the
// transform instead, to show that both routes are noticed.
void MoveIn(ContactTest& t) {
    t.body->MovePosition(kInside);
}
void MoveOut(ContactTest& t) {
    t.body->MovePosition(kOutside);
}
// The player inside the zone, with no body of its own.
void BodilessInside(ContactTest& t) {
    // From here on the body pointer is stale, so the position is set through the transform, and
    // later steps must not use MoveIn or MoveOut.
    engine::DestroyImmediate(t.body);
    t.player->transform().SetPosition(kInside);
}

class ContactTable : public ContactTest, public ::testing::WithParamInterface<ContactCase> {};

// Each case gets a new fixture, so contacts cannot leak from one case to the next. The index in
// the message tells which step of the sequence failed.
TEST_P(ContactTable, DeliversTheExpectedCallsPerStep) {
    const auto& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].act(*this);
        EXPECT_THAT(StepTrace(), ElementsAreArray(steps[i].expected)) << "step " << i;
    }
}

// Two kinds of ending are told apart here. Disabling a collider or deactivating its object drops
// the pair with no Exit, while moving apart, shrinking to zero scale, clearing the trigger flag or
// losing the body gives both sides an Exit. After either kind, a pair that forms again begins with
// Enter, not Stay.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ContactTable,
    ::testing::Values(
        ContactCase{"MotionInStillThenOut",
                    {{MoveIn, kEnter},
                     {Nothing, kStay},
                     {Nothing, kStay},
                     {Nothing, kStay},
                     {MoveOut, kExit},
                     {Nothing, kNone}}},
        ContactCase{"DisablingTheTriggerEndsSilently",
                    {{MoveIn, kEnter},
                     {[](ContactTest& t) { t.zone_box->SetEnabled(false); }, kNone},
                     {Nothing, kNone},
                     {MoveOut, kNone}}},
        ContactCase{"ReenablingEntersAgain",
                    {{MoveIn, kEnter},
                     {[](ContactTest& t) { t.zone_box->SetEnabled(false); }, kNone},
                     {[](ContactTest& t) { t.zone_box->SetEnabled(true); }, kEnter},
                     {Nothing, kStay}}},
        ContactCase{"DisablingAndEnablingBetweenStepsEntersAgain",
                    {{MoveIn, kEnter},
                     {[](ContactTest& t) {
                          // At the step the collider is enabled just as it was at the one before,
                          // so comparing the two states would give a Stay. The Enter shows that
                          // disabling forgets the pair at once.
                          t.zone_box->SetEnabled(false);
                          t.zone_box->SetEnabled(true);
                      },
                      kEnter},
                     {Nothing, kStay}}},
        ContactCase{"DisablingTheOtherColliderEndsSilently",
                    {{MoveIn, kEnter},
                     {[](ContactTest& t) { t.player_sphere->SetEnabled(false); }, kNone},
                     {[](ContactTest& t) { t.player_sphere->SetEnabled(true); }, kEnter}}},
        ContactCase{"DeactivatingTheObjectEndsSilently",
                    {{MoveIn, kEnter},
                     {[](ContactTest& t) { t.zone->SetActive(false); }, kNone},
                     {[](ContactTest& t) { t.zone->SetActive(true); }, kEnter}}},
        ContactCase{
            "ScalingUpFromZeroEnters",
            {{[](ContactTest& t) {
                  // A zone of zero scale touches nothing, even with the player's centre on it. At
                  // scale 0.2 it measures 0.6 by 0.4 by 0.6 and fits wholly inside the player's
                  // sphere, so containment counts as contact too.
                  t.zone->transform().SetLocalScale(glm::vec3(0.0f));
                  MoveIn(t);
              },
              kNone},
             {Nothing, kNone},
             {[](ContactTest& t) { t.zone->transform().SetLocalScale(glm::vec3(0.2f)); }, kEnter},
             {Nothing, kStay}}},
        ContactCase{
            "ScalingDownToZeroExits",
            {{MoveIn, kEnter},
             {[](ContactTest& t) { t.zone->transform().SetLocalScale(glm::vec3(0.0f)); }, kExit}}},
        ContactCase{"GrowingAroundAStillBodyEnters",
                    {{[](ContactTest& t) {
                          // The player's near side is at 2.5 - 0.5 = 2.0, outside the zone's face
                          // at 1.5.
                          t.body->MovePosition({2.5f, 0, 0});
                      },
                      kNone},
                     {[](ContactTest& t) {
                          // The face moves out to 2.5, past the player's near side at 2.0, so a
                          // contact begins though the player has not moved.
                          t.zone_box->SetSize({5, 2, 3});
                      },
                      kEnter}}},
        ContactCase{"TransformTeleportEnters",
                    {{[](ContactTest& t) { t.player->transform().SetPosition(kInside); }, kEnter},
                     {[](ContactTest& t) { t.player->transform().SetPosition(kOutside); }, kExit}}},
        ContactCase{"ClearingTheTriggerFlagExits",
                    {{MoveIn, kEnter},
                     {[](ContactTest& t) { t.zone_box->SetTrigger(false); }, kExit},
                     {[](ContactTest& t) { t.zone_box->SetTrigger(true); }, kEnter}}},
        ContactCase{"WithoutAnyBodyThereIsNoContact", {{BodilessInside, kNone}, {Nothing, kNone}}},
        // The body a collider counts as attached to is kept between steps: every change that
        // decides it must still end or begin the contact.
        ContactCase{"DestroyingTheBodyMidContactExits",
                    {{MoveIn, kEnter},
                     {[](ContactTest& t) { engine::DestroyImmediate(t.body); }, kExit},
                     {Nothing, kNone}}},
        ContactCase{"DisablingTheBodyExitsAndEnablingItEnters",
                    {{MoveIn, kEnter},
                     {[](ContactTest& t) { t.body->SetEnabled(false); }, kExit},
                     {[](ContactTest& t) { t.body->SetEnabled(true); }, kEnter}}},
        ContactCase{"AddingABodyEnters",
                    {{BodilessInside, kNone},
                     {[](ContactTest& t) {
                          // Nothing moves in this step; gaining a body is enough to begin the
                          // contact. The new body is not stored in the fixture, whose pointer
                          // still refers to the destroyed one.
                          t.player->AddComponent<engine::Rigidbody>()->SetKinematic(true);
                      },
                      kEnter}}},
        ContactCase{
            "ParentingUnderABodyEntersAndLeavingItExits",
            {{[](ContactTest& t) {
                  // The carrier stands outside the zone, so the contact can only come from the
                  // player's collider counting as part of the carrier's body. Parenting keeps the
                  // player's world position here; otherwise it would move out to the carrier and
                  // no Enter would follow.
                  BodilessInside(t);
                  t.carrier = engine::Object::Create("Carrier");
                  t.carrier->transform().SetPosition(kOutside);
                  t.carrier->AddComponent<engine::Rigidbody>()->SetKinematic(true);
              },
              kNone},
             {[](ContactTest& t) { t.player->transform().SetParent(&t.carrier->transform()); },
              kEnter},
             {[](ContactTest& t) { t.player->transform().SetParent(nullptr); }, kExit}}},
        ContactCase{"TwoSolidCollidersNeverContact",
                    {{[](ContactTest& t) {
                          // With the flag cleared neither collider is a trigger, and overlap alone
                          // makes no contact.
                          t.zone_box->SetTrigger(false);
                          MoveIn(t);
                      },
                      kNone}}},
        ContactCase{"DisabledRecipientGetsNothing",
                    {{[](ContactTest& t) {
                          // A disabled recorder misses its call, but the pair is tracked all the
                          // same. Enabling it later therefore brings a Stay, not a belated Enter.
                          t.zone_rec->SetEnabled(false);
                          MoveIn(t);
                      },
                      {"player.Enter(Zone)"}},
                     {[](ContactTest& t) { t.zone_rec->SetEnabled(true); }, kStay}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, StandingStillGetsAStayOnEveryStepOfLongFrames) {
    MoveIn(*this);
    Step();
    trace->clear();
    // At 0.02 s a step, 0.1 s holds five, and each delivers one Stay per side: ten calls. The step
    // before has already used up the Enter.
    Frame(0.1);  // five physics steps
    EXPECT_EQ(std::count(trace->begin(), trace->end(), "zone.Stay(Player)"), 5);
    EXPECT_EQ(trace->size(), 10u);
}

TEST_F(ContactTest, DestroyedObjectEndsSilentlyWithoutReadingFreedMemory) {
    MoveIn(*this);
    Step();
    trace->clear();
    engine::Destroy(player);  // deferred to this frame's destroy phase
    // Physics runs before the destroy phase of this frame, so both sides still get a Stay for the
    // player.
    Step();
    EXPECT_THAT(*trace, ElementsAre("zone.Stay(Player)", "player.Stay(Zone)"));
    trace->clear();
    Step();
    Step();
    EXPECT_THAT(*trace, IsEmpty());
    // The pair itself must be gone, not merely silent.
    EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(ContactTest, DestroyingTheOtherSideDuringDeliverySkipsItsCalls) {
    // The zone's call comes first and destroys the player on the spot, so the player's own Enter
    // is dropped, and the zone gets no Exit on the next step.
    zone_rec->on_call = [&](const std::string& call, engine::Collider& other) {
        if (call == "Enter") engine::DestroyImmediate(&other.gameObject());
    };
    MoveIn(*this);
    EXPECT_THAT(StepTrace(), ElementsAre("zone.Enter(Player)"));
    EXPECT_THAT(StepTrace(), IsEmpty());
}

TEST_F(ContactTest, ComponentDestroyedByAnEarlierCallIsSkipped) {
    auto* second = zone->AddComponent<ContactRecorder>(trace, "zone2");
    // The handler ignores the kind of call and would destroy the same pointer again if it ran
    // twice, so this test runs just one step with the pair in contact.
    zone_rec->on_call = [&](const std::string&, engine::Collider&) {
        engine::DestroyImmediate(second);
    };
    MoveIn(*this);
    EXPECT_THAT(StepTrace(), ElementsAre("zone.Enter(Player)", "player.Enter(Zone)"));
}

// Delivery keeps, per collider, the components of its object that take contact calls; adding
// or destroying components must still reach it.
TEST_F(ContactTest, AReceiverAddedDuringAContactGetsTheNextStay) {
    MoveIn(*this);
    Step();
    // The newcomer joins a contact already under way, so its first call is a Stay, and it comes
    // after the older recorder of the same object.
    player->AddComponent<ContactRecorder>(trace, "late");
    EXPECT_THAT(StepTrace(),
                ElementsAre("zone.Stay(Player)", "player.Stay(Zone)", "late.Stay(Zone)"));
}

TEST_F(ContactTest, AReceiverDestroyedBetweenStepsIsNeverCalledAgain) {
    MoveIn(*this);
    Step();
    engine::DestroyImmediate(player_rec);
    // Several steps are run so that a stale entry in the kept list of receivers would show up even
    // if it survived the first one.
    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(StepTrace(), ElementsAre("zone.Stay(Player)")) << "step " << i;
}

class ReceiverCountTable : public ContactTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReceiverCountTable, EveryReceiverIsCalledInComponentOrder) {
    // The player already has one recorder, so a parameter of 1 makes two receivers on its side and
    // 6 makes seven. The expected trace grows in the order the components are added.
    ContactTrace expected = {"zone.Enter(Player)", "player.Enter(Zone)"};
    for (int i = 0; i < GetParam(); ++i) {
        const std::string label = "extra" + std::to_string(i);
        player->AddComponent<ContactRecorder>(trace, label);
        expected.push_back(label + ".Enter(Zone)");
    }
    MoveIn(*this);
    EXPECT_THAT(StepTrace(), ElementsAreArray(expected));
}

// Few enough to be kept, and more than are kept.
INSTANTIATE_TEST_SUITE_P(Contacts, ReceiverCountTable, ::testing::Values(1, 6),
                         [](const auto& info) { return "Extra" + std::to_string(info.param); });

TEST_F(ContactTest, DisablingTheTriggerInsideACallDropsTheRestOfThePair) {
    zone->AddComponent<ContactRecorder>(trace, "zone2");
    zone_rec->on_call = [&](const std::string& call, engine::Collider&) {
        // Waiting for Stay lets the first step deliver all three Enters. In the second, the zone's
        // first recorder disables the trigger, so neither its sibling nor the player is called,
        // and no Exit follows.
        if (call == "Stay") zone_box->SetEnabled(false);
    };
    MoveIn(*this);
    EXPECT_THAT(StepTrace(),
                ElementsAre("zone.Enter(Player)", "zone2.Enter(Player)", "player.Enter(Zone)"));
    EXPECT_THAT(StepTrace(), ElementsAre("zone.Stay(Player)"));
    EXPECT_THAT(StepTrace(), IsEmpty());
}

TEST_F(ContactTest, AnExceptionInACallIsLoggedAndDeliveryGoesOn) {
    // The recorder writes to the trace before it runs the handler, so the zone's Enter is present
    // although it throws. The player's Enter after it shows that one failing receiver does not
    // stop the others.
    zone_rec->on_call = [](const std::string&, engine::Collider&) {
        throw std::runtime_error("zone handler failed");
    };
    MoveIn(*this);
    EXPECT_THAT(StepTrace(), ElementsAreArray(kEnter));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "zone handler failed"));
}

TEST_F(ContactTest, ObjectFirstActivatedMidFrameEntersAfterItsStartPhase) {
    // Takes the zone out of play, so that the only possible contact is with the fresh object.
    zone->SetActive(false);
    MoveIn(*this);
    Step();
    auto* fresh = Make("Fresh");
    fresh->SetActive(false);
    fresh->AddComponent<engine::SphereCollider>(1.0f)->SetTrigger(true);
    fresh->AddComponent<ContactRecorder>(trace, "fresh");
    // Activated inside the first of two physics steps of one frame: its components have not
    // started, so the pair waits for the next frame's start phase and then enters.
    player->AddComponent<Activator>()->target = fresh;
    trace->clear();
    // Two steps of 0.02 s: the activator acts in the first, and the second must not deliver to
    // components that have not started.
    Frame(0.04);
    EXPECT_THAT(*trace, IsEmpty());
    // The player's collider is the older one, so its side comes first.
    EXPECT_THAT(StepTrace(), ElementsAre("player.Enter(Fresh)", "fresh.Enter(Player)"));
}

TEST_F(ContactTest, PairsAreDeliveredInColliderCreationOrder) {
    // The zone's pair comes first because its collider is older than the later one. Inside the
    // second pair the same rule puts the player ahead of the later zone.
    auto* later = Make("LaterZone");
    later->AddComponent<engine::SphereCollider>(1.0f)->SetTrigger(true);
    later->AddComponent<ContactRecorder>(trace, "later");
    MoveIn(*this);
    EXPECT_THAT(StepTrace(), ElementsAre("zone.Enter(Player)", "player.Enter(Zone)",
                                         "player.Enter(LaterZone)", "later.Enter(Player)"));
}

TEST_F(ContactTest, TwoTriggersMakeOnePairNotTwo) {
    // Either flag would be enough for a contact, so this checks that the pair is not counted once
    // from each side.
    player_sphere->SetTrigger(true);
    MoveIn(*this);
    EXPECT_THAT(StepTrace(), ElementsAreArray(kEnter));
    EXPECT_EQ(physics().contactCount(), 1u);
}

TEST_F(ContactTest, CollidersOfOneBodyDoNotTouchEachOther) {
    auto* child = Make("Sensor");
    // Passing false keeps the local position, which puts the sensor at the player's centre,
    // outside the zone. Keeping its world position would leave it at the origin, inside the zone,
    // and the first step would not be empty.
    child->transform().SetParent(&player->transform(), false);
    child->AddComponent<engine::SphereCollider>(1.0f)->SetTrigger(true);
    child->AddComponent<ContactRecorder>(trace, "sensor");
    EXPECT_THAT(StepTrace(), IsEmpty());
    // Moving the body carries the child along, so both colliders enter in one step, each as its
    // own pair with the zone.
    MoveIn(*this);
    EXPECT_THAT(StepTrace(), ElementsAre("zone.Enter(Player)", "player.Enter(Zone)",
                                         "zone.Enter(Sensor)", "sensor.Enter(Zone)"));
}

}  // namespace

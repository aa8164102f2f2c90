// The worker's search for something to work on, over colliders placed around it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "game/i_interactable.h"
#include "game/interaction_trigger.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Common::ResourceType;
using Qorv_Rillwright::Scripts::Core::Interface::IInteractable;
using Qorv_Rillwright::Scripts::Logic::Players::FindTargetProperties;
using Qorv_Rillwright::Scripts::Logic::Players::InteractionTrigger;

// Places sphere colliders on the x axis beside a worker and checks which interactable a search
// around that worker returns. Each case is a row of pieces plus the index of the expected one. The
// parameterised test builds the row in order, remembers the fake component made for each piece,
// and compares pointers. Creation order matters, because it decides which colliders the search
// reads first.
constexpr int kSearched = 9;
constexpr int kOther = 3;

// Stands in for a real interactable: the active flag is set by the test, and the interaction
// callback is ignored since the search is judged by the pointer it returns.
class FakeInteractable : public engine::Component, public IInteractable {
public:
    RW_COMPONENT("TriggerTest.FakeInteractable")
    bool IsActive() const override { return active; }
    void Interaction(std::function<void()>) override {}
    engine::Transform& GetTransform() override { return transform(); }
    bool active = true;
};

// One collider around the worker: how far, on which layer, and what it carries.
struct Piece {
    // Plain is a bare collider without any interactable; Inactive and Active both carry the fake
    // and differ in its flag.
    enum Kind { Plain, Inactive, Active };
    Kind kind;
    float distance = 1.0f;
    int layer = kSearched;
};

struct SearchCase {
    const char* name;
    std::vector<Piece> pieces;  // created in this order (the query's order)
    int found;                  // index into pieces, -1 for none
};

class Search : public rwtest::EngineTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Search, FindsTheFirstActiveInteractableAmongTheFirstThreeColliders) {
    engine::Object* worker = engine::Object::Create("Worker");
    std::vector<FakeInteractable*> made;
    for (const Piece& piece : GetParam().pieces) {
        engine::Object* o = engine::Object::Create("Piece");
        o->SetLayer(piece.layer);
        o->transform().SetPosition({piece.distance, 0.0f, 0.0f});
        // The radius counts towards reach: a search of 1.5 touches this sphere up to a centre
        // distance of 1.7, so 1.65 is found and 1.8 is not.
        o->AddComponent<engine::SphereCollider>(0.2f);
        FakeInteractable* fake = nullptr;
        if (piece.kind != Piece::Plain) {
            fake = o->AddComponent<FakeInteractable>();
            fake->active = piece.kind == Piece::Active;
        }
        // Pushed for plain pieces too, as null, so that indexes here match those in the case's
        // list.
        made.push_back(fake);
    }
    FindTargetProperties props;
    props.LayerMask = engine::LayerMask::FromLayer(kSearched);
    props.SearchRadius = 1.5f;
    InteractionTrigger trigger(props, worker->transform());
    IInteractable* expected = GetParam().found < 0 ? nullptr : made[GetParam().found];
    EXPECT_EQ(trigger.FindObject(), expected);
    EXPECT_EQ(trigger.FindObject(), expected) << "a second search finds the same";
}

// In OnlyThreeCollidersAreRead the active piece is fourth, behind three on the searched layer, so
// the result is null. In OtherLayersTakeNoSlot it is also fourth, but the three before it are
// filtered out by layer and it is found at index 3.
INSTANTIATE_TEST_SUITE_P(
    Pieces, Search,
    ::testing::Values(SearchCase{"Nothing", {}, -1}, SearchCase{"OneActive", {{Piece::Active}}, 0},
                      SearchCase{"InactiveBeforeActive", {{Piece::Inactive}, {Piece::Active}}, 1},
                      SearchCase{"PlainColliderBeforeActive", {{Piece::Plain}, {Piece::Active}}, 1},
                      SearchCase{"FirstOfTwoActive", {{Piece::Active}, {Piece::Active}}, 0},
                      SearchCase{
                          "OnlyThreeCollidersAreRead",
                          {{Piece::Inactive}, {Piece::Plain}, {Piece::Inactive}, {Piece::Active}},
                          -1},
                      SearchCase{"OtherLayersTakeNoSlot",
                                 {{Piece::Plain, 1.0f, kOther},
                                  {Piece::Plain, 1.0f, kOther},
                                  {Piece::Plain, 1.0f, kOther},
                                  {Piece::Active}},
                                 3},
                      SearchCase{"OutOfReach", {{Piece::Active, 1.8f}}, -1},
                      SearchCase{"TouchingTheSphereCounts", {{Piece::Active, 1.65f}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

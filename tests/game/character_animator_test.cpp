// The worker's and a villager's animator adapters on an object without an Animator: one error
// line naming the adapter, the object and the character, and the play calls do nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "game/player_animator.h"
#include "game/villager_animator.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Logic::Animations::CharacterAnimator;
using Qorv_Rillwright::Scripts::Logic::Animations::CharacterAnimatorState;
using Qorv_Rillwright::Scripts::Logic::Players::PlayerAnimator;
using Qorv_Rillwright::Scripts::Logic::Villagers::VillagerAnimator;

// Adds each animator adapter to an object that has no Animator and checks that this is reported
// once and then tolerated. The two templates are instantiated per adapter and stored in the case
// table as plain function pointers, so one test body serves both. Add hands back the base type,
// which gives every instance the same signature.
template <class Adapter>
CharacterAnimator* Add(engine::Object& object) {
    return object.AddComponent<Adapter>();
}

template <class Adapter>
void PlayEach(CharacterAnimator& animator) {
    // The cast is unchecked, so a case has to pair Add and PlayEach for the same adapter.
    auto& adapter = static_cast<Adapter&>(animator);
    adapter.PlayIdle();
    adapter.PlayVictory();
    adapter.PlayRun(1.0f);
}

struct AdapterCase {
    const char* name;
    CharacterAnimator* (*add)(engine::Object&);
    void (*play)(CharacterAnimator&);
    const char* error;
};

class WithoutAnAnimator : public rwtest::EngineTest,
                          public ::testing::WithParamInterface<AdapterCase> {
protected:
    void SetUp() override { BootEmptyScenes({"Main"}); }
};

TEST_P(WithoutAnAnimator, OneErrorLineAndThePlayCallsDoNothing) {
    engine::Object* object = world().CreateObject("Hero");
    CharacterAnimator* adapter = GetParam().add(*object);
    // Compared before any play call: adding the component alone has to log the error, and the
    // whole line has to match.
    EXPECT_EQ(log().Texts(engine::LogLevel::Error), std::vector<std::string>{GetParam().error});
    EXPECT_EQ(adapter->animator(), nullptr);
    GetParam().play(*adapter);
    Frame();
    // Still 1 after three play calls and a frame, so none of them may log again.
    EXPECT_EQ(log().ErrorCount(), 1u);
    // The state stays None because a call without an Animator must not record a state it never
    // played.
    EXPECT_EQ(adapter->animatorState(), CharacterAnimatorState::None);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, WithoutAnAnimator,
    ::testing::Values(
        AdapterCase{"Worker", &Add<PlayerAnimator>, &PlayEach<PlayerAnimator>,
                    "PlayerAnimator on 'Hero' has no Animator; the worker is not animated"},
        AdapterCase{"Villager", &Add<VillagerAnimator>, &PlayEach<VillagerAnimator>,
                    "VillagerAnimator on 'Hero' has no Animator; the villager is not animated"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

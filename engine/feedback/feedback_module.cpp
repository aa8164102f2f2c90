/*
 * Advances the playing feedback players once per frame and gives access to the current world's
 * feedback events. A player enters the list through Add when it starts and leaves it at the end of
 * the first pass that finds it stopped or destroyed. The event accessors look the module up on
 * every call, so a reference they return belongs to the world that was current then.
 */
#include "engine/feedback/feedback_module.h"

#include <algorithm>
#include <memory>

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "engine/feedback/feedback_player.h"
#include "engine/feedback/floating_text.h"

namespace engine {

FeedbackModule* FeedbackModule::Current() {
    return World::HasCurrent() ? World::Current().FindModule<FeedbackModule>() : nullptr;
}

void FeedbackModule::Add(FeedbackPlayer& player) {
    Ref<FeedbackPlayer> ref(&player);
    // A player restarted while still listed must not get a second entry, or it would be advanced
    // twice per frame.
    if (std::find(players_.begin(), players_.end(), ref) == players_.end()) players_.push_back(ref);
}

void FeedbackModule::OnAnimate() {
    const size_t count = players_.size();  // players started during the pass begin next frame
    // Effects run in this loop may call Add, which can reallocate the vector; an index stays valid
    // where an iterator would not. Entries are removed only after the loop for the same reason.
    for (size_t i = 0; i < count; ++i) {
        FeedbackPlayer* player = players_[i].get();
        if (player && player->IsPlaying()) GuardedCall([&] { player->Advance(); });
    }
    players_.erase(
        std::remove_if(players_.begin(), players_.end(),
                       [](const Ref<FeedbackPlayer>& r) { return !r || !r->IsPlaying(); }),
        players_.end());
}

void InstallFeedbackModule(World& world) {
    if (!world.FindModule<FeedbackModule>())
        world.InstallModule(std::make_unique<FeedbackModule>());
}

void RegisterFeedbackTypes() {
    ComponentTypes::Register<FeedbackPlayer>("FeedbackPlayer");
    ComponentTypes::Register<FloatingTextView>("FloatingTextView");
    RegisterFieldAssetType<FeedbackSequence>();
    BindableOps::Register<FeedbackPlayer>([](BindableTable<FeedbackPlayer>& table) {
        table.Add("Play", &FeedbackPlayer::Play);
        table.Add("Stop", &FeedbackPlayer::Stop);
    });
}

namespace {

template <class E>
E& Fallback(const char* what) {
    // One object exists per event type. It is cleared on each access, so handlers subscribed to it
    // earlier are gone before the next raise.
    static E stand_in;
    Log::Error(std::string("FeedbackEvents.") + what + ": the feedback module is not installed");
    stand_in.Clear();
    return stand_in;
}

}  // namespace

Event<const SoundEffectRequest&>& FeedbackEvents::SoundEffect() {
    if (FeedbackModule* m = FeedbackModule::Current()) return m->soundEffect();
    return Fallback<Event<const SoundEffectRequest&>>("SoundEffect");
}

Event<const std::string&>& FeedbackEvents::GameEvent() {
    if (FeedbackModule* m = FeedbackModule::Current()) return m->gameEvent();
    return Fallback<Event<const std::string&>>("GameEvent");
}

Event<const FloatingTextRequest&>& FeedbackEvents::FloatingText() {
    if (FeedbackModule* m = FeedbackModule::Current()) return m->floatingText();
    return Fallback<Event<const FloatingTextRequest&>>("FloatingText");
}

}  // namespace engine

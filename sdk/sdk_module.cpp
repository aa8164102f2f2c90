/*
 * Queues actions with the frame they fall due in and runs them from the World's task phase;
 * Current() finds or installs the module that holds the queue.
 */
#include "sdk/sdk_module.h"

#include <stdexcept>
#include <utility>

#include "engine/async/main_thread.h"

namespace sdk {

SdkModule& SdkModule::Current() {
    if (!engine::World::HasCurrent())
        throw std::logic_error("outside services need a running World");
    if (!engine::IsMainThread())
        throw std::logic_error("outside services are called from the main thread only");
    engine::World& world = engine::World::Current();
    InstallSdkModule(world);
    return *world.FindModule<SdkModule>();
}

void SdkModule::Post(int frames, std::function<void()> action) {
    // Raised to 1 so that an action posted by another is not due at once: in frame 10, Post(0)
    // falls due in 11.
    if (frames < 1) frames = 1;
    pending_.push_back({world_.time().frame_count + frames, std::move(action)});
}

void SdkModule::OnTasks() {
    const int64_t now = world_.time().frame_count;
    // Take the due ones out first: an action may post (for this frame's successors) or read
    // pendingCount().
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : pending_)
        (p.due_frame <= now ? due : later).push_back(std::move(p));
    // Put back before the actions run, so whatever they post is appended behind the waiting ones.
    pending_ = std::move(later);
    for (auto& p : due)
        engine::GuardedCall(p.action);
}

void InstallSdkModule(engine::World& world) {
    if (!world.FindModule<SdkModule>()) world.InstallModule(std::make_unique<SdkModule>(world));
}

}  // namespace sdk

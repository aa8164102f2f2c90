/*
 * Stands in for the publisher's SDK by writing each call into the current World's list and
 * throwing where a script asks for it. The component accessor and the four reports all pass
 * through one recording function, which adds the text before it checks the scripts. Records
 * therefore end with their World, while scripts wait for a matching call or a reset.
 */
#include "sdk/drav_fjorn_sdk.h"

#include <algorithm>

#include "engine/base/object.h"
#include "engine/base/world.h"

namespace sdk {
namespace {

std::vector<PublisherCall>& ThrowScripts() {
    static std::vector<PublisherCall> scripts;
    return scripts;
}

struct RunState {
    std::vector<std::string> calls;
};

std::vector<std::string>& RunCalls() {
    return engine::World::Current().Statics<RunState>().calls;
}

void Record(PublisherCall call, std::string text) {
    RunCalls().push_back(std::move(text));
    auto& scripts = ThrowScripts();
    // Removes one matching entry per call, so scripting LevelFailed twice makes two reports throw.
    // Scripts for other calls stay in the list.
    if (auto it = std::find(scripts.begin(), scripts.end(), call); it != scripts.end()) {
        scripts.erase(it);
        throw PublisherSdkException(std::string("publisher SDK: ") + ToString(call) +
                                    " failed (scripted)");
    }
}

}  // namespace

const char* ToString(PublisherCall call) {
    return engine::EnumNameOr(call, "?");
}

DravFjornSdk* DravFjornSdk::Instance() {
    engine::World& world = engine::World::Current();
    if (DravFjornSdk* existing = world.FindFirstOfType<DravFjornSdk>()) {
        Record(PublisherCall::Instance, "Instance");
        return existing;
    }
    // Recorded before the object is created, so a scripted failure leaves no new object in the
    // scene.
    Record(PublisherCall::Instance, "Instance:created");
    return engine::Object::Create(kObjectName)->AddComponent<DravFjornSdk>();
}

void DefaultAnalytics::LevelStarted(int levelId) {
    Record(PublisherCall::LevelStarted, "LevelStarted(" + std::to_string(levelId) + ")");
}
void DefaultAnalytics::LevelFailed() {
    Record(PublisherCall::LevelFailed, "LevelFailed()");
}
void DefaultAnalytics::MainMenuLoaded() {
    Record(PublisherCall::MainMenuLoaded, "MainMenuLoaded()");
}
void DefaultAnalytics::GameplayStarted() {
    Record(PublisherCall::GameplayStarted, "GameplayStarted()");
}

void DefaultAnalytics::ThrowOnNext(PublisherCall call) {
    ThrowScripts().push_back(call);
}
const std::vector<std::string>& DefaultAnalytics::Calls() {
    return RunCalls();
}
void DefaultAnalytics::Reset() {
    ThrowScripts().clear();
    // Without a World there are no run records to clear, and asking for the current one would be
    // wrong; the scripts are cleared either way.
    if (engine::World::HasCurrent()) RunCalls().clear();
}

}  // namespace sdk

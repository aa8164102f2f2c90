/*
 * Keeps one process-wide record of platform facts that static getters read and static setters
 * overwrite. The record is not tied to a World, so values set during one run remain for the next
 * until Reset. Quit alone reaches beyond the record, into the current World.
 */
#include "sdk/platform.h"

#include <mutex>

#include "engine/base/world.h"

namespace sdk {
namespace {

struct PlatformState {
    RuntimePlatform platform = RuntimePlatform::Other;
    std::string application_id = "com.qorv.rillwright";
    std::string version = "0.1.0";
    bool debug = true;
    bool internet = true;
    bool quit = false;
};

// The string getters return references into this object, so a later setter or Reset changes what a
// holder of such a reference sees.
PlatformState& State() {
    static PlatformState state;
    return state;
}

}  // namespace

RuntimePlatform Platform::platform() {
    return State().platform;
}
void Platform::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}
const std::string& Platform::applicationId() {
    return State().application_id;
}
void Platform::SetApplicationId(std::string id) {
    State().application_id = std::move(id);
}
const std::string& Platform::version() {
    return State().version;
}
void Platform::SetVersion(std::string version) {
    State().version = std::move(version);
}
bool Platform::isDebugBuild() {
    return State().debug;
}
void Platform::SetDebugBuild(bool debug) {
    State().debug = debug;
}
bool Platform::internetReachable() {
    return State().internet;
}
void Platform::SetInternetReachable(bool reachable) {
    State().internet = reachable;
}

// The flag is set even when no World exists, and it stays set until Reset.
void Platform::Quit() {
    State().quit = true;
    if (engine::World::HasCurrent()) engine::World::Current().RequestQuit();
}

bool Platform::quitRequested() {
    return State().quit;
}

void Platform::Reset() {
    State() = PlatformState{};
}

const char* ToString(RuntimePlatform platform) {
    return engine::EnumNameOr(platform, "Other");
}

}  // namespace sdk

#pragma once
// What the platform reports about the running application: the platform id, the application's
// identifier (package name) and version, the debug-build and editor flags, and quitting.
// Values come from the project file at start-up (or from tests); the defaults describe a desktop
// debug build of "com.qorv.rillwright".
#include <string>

#include "engine/base/field_table.h"

namespace sdk {

enum class RuntimePlatform { Android, IPhonePlayer, Other };
RW_ENUM_NAMES(RuntimePlatform, Android, IPhonePlayer, Other)

class Platform {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static const std::string& applicationId();
    static void SetApplicationId(std::string id);
    static const std::string& version();
    static void SetVersion(std::string version);
    static bool isDebugBuild();
    static void SetDebugBuild(bool debug);
    // The game never runs inside an editor here.
    static bool isEditor() { return false; }
    static bool internetReachable();
    static void SetInternetReachable(bool reachable);
    // Ends the application at the end of the current frame.
    static void Quit();
    static bool quitRequested();
    // Back to the defaults (tests).
    static void Reset();
};

const char* ToString(RuntimePlatform platform);

}  // namespace sdk

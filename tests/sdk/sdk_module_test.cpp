// When the SDK module delivers posted answers.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "sdk/sdk_module.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using ::testing::ElementsAre;

// Posts from OnStarted, which runs before the task phase of its frame.
class PostsOnStart : public engine::Component {
    RW_COMPONENT("Tests.Sdk.PostsOnStart")
public:
    // Must be set before the component's first frame, since calling an empty std::function throws.
    std::function<void()> on_started;
    void OnStarted() override { on_started(); }
};

using SdkModuleTest = sdktest::SdkTest;

// Prefixes the frame number, so a trace entry such as "2 ran" checks order and timing at once.
std::string FrameNote(const char* what) {
    return std::to_string(engine::Time::frameCount()) + " " + what;
}

// OnStarted posts in frame 1 ahead of that frame's task phase. A delay of 1 must still mean frame
// 2, not the task phase about to come.
TEST_F(SdkModuleTest, PostedInAFrameBeforeItsTaskPhaseRunsInTheNextFrame) {
    std::vector<std::string> trace;
    auto* poster = engine::Object::Create("Poster")->AddComponent<PostsOnStart>();
    poster->on_started = [&trace] {
        trace.push_back(FrameNote("posted"));
        sdk::SdkModule::Current().Post(1, [&trace] { trace.push_back(FrameNote("ran")); });
    };
    Frames(3);
    EXPECT_THAT(trace, ElementsAre("1 posted", "2 ran"));
}

// Posted before any frame, a delay of 1 falls due in frame 1 and a delay of 2 in frame 2. The
// throwing action costs one logged error, and "third" behind it still runs.
TEST_F(SdkModuleTest, DueActionsRunInOrderAndAThrowingOneDoesNotStopTheOthers) {
    std::vector<std::string> trace;
    sdk::SdkModule& module = sdk::SdkModule::Current();
    module.Post(2, [&trace] { trace.push_back(FrameNote("late")); });
    module.Post(1, [&trace] {
        trace.push_back(FrameNote("first"));
        // Posted while frame 1's actions are running, so even a delay of 0 waits for frame 2,
        // where it comes after "late", which was posted earlier.
        sdk::SdkModule::Current().Post(0, [&trace] { trace.push_back(FrameNote("chained")); });
    });
    module.Post(1, [] { throw std::runtime_error("broken answer"); });
    module.Post(1, [&trace] { trace.push_back(FrameNote("third")); });
    EXPECT_EQ(module.pendingCount(), 4u);
    Frames(3);
    EXPECT_THAT(trace, ElementsAre("1 first", "1 third", "2 late", "2 chained"));
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_EQ(module.pendingCount(), 0u);
}

// The second install must leave the existing module in place, as replacing it would lose its
// pending actions.
TEST_F(SdkModuleTest, InstallingTwiceKeepsOneModule) {
    sdk::SdkModule* installed = world().FindModule<sdk::SdkModule>();
    sdk::InstallSdkModule(world());
    EXPECT_EQ(world().FindModule<sdk::SdkModule>(), installed);
    EXPECT_EQ(&sdk::SdkModule::Current(), installed);
}

}  // namespace

// The publisher-SDK bridge: the after-analytics action adopts the SDK's object under the
// persistent root.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "analytics_providers/qorv_drav_service.h"
#include "core/base/qorv_root_for_singletons.h"
#include "engine/base/object.h"
#include "sdk/drav_fjorn_sdk.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/analytics_providers/analytics_provider_fixture.h"

namespace providertest {
namespace {

using ::Qorv::QorvCore::Scripts::Core::QorvLoader;
using ::Qorv::QorvCore::Scripts::Core::RunGuarded;
using ::Qorv::QorvCore::Scripts::Patterns::QorvRootForSingletons;

// Registers the bridge's action in SetUp but leaves running it to the test, which can first place
// an SDK object, queue another action or script an error.
class DravServiceTest : public ProviderTest {
protected:
    void SetUp() override {
        // The base comes first: it installs the SDK module and creates the persistent root that
        // adoption needs.
        ProviderTest::SetUp();
        QorvDravServiceStartupModule().register_at_startup();
    }
    static void RunAfterAnalytics() { RunGuarded(QorvLoader::AfterAnalyticsInitializeFuncList()); }
};

TEST_F(DravServiceTest, APlacedSdkObjectIsAdoptedUnderTheRootKeepingItsPlacement) {
    // Moves the root off the origin so that the two ways of reparenting differ. Keeping the local
    // position would put the object at x = 5 + 1 = 6, while keeping its world placement leaves x
    // at 1.
    QorvRootForSingletons::Instance()->SetLocalPosition({5.0f, 0.0f, 0.0f});
    engine::Object* placed = engine::Object::Create("publisher");
    placed->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* sdk_component = placed->AddComponent<sdk::DravFjornSdk>();

    RunAfterAnalytics();
    EXPECT_EQ(placed->transform().parent(), QorvRootForSingletons::Instance());
    EXPECT_TRUE(placed->isPersistent());
    const glm::vec3 world_position = placed->transform().position();
    EXPECT_FLOAT_EQ(world_position.x, 1.0f);
    EXPECT_FLOAT_EQ(world_position.z, 3.0f);
    // The component found is the one placed above and the only one, so adoption did not create a
    // second SDK object.
    EXPECT_EQ(world().FindAllOfType<sdk::DravFjornSdk>(),
              std::vector<sdk::DravFjornSdk*>{sdk_component});
}

TEST_F(DravServiceTest, WithoutAnSdkObjectOneIsCreatedAndAdopted) {
    RunAfterAnalytics();
    auto all = world().FindAllOfType<sdk::DravFjornSdk>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->transform().parent(), QorvRootForSingletons::Instance());
    // The object came from the SDK's own Instance call, which had to create it, and no other SDK
    // call was made.
    EXPECT_EQ(sdk::DefaultAnalytics::Calls(), std::vector<std::string>{"Instance:created"});
}

TEST_F(DravServiceTest, TheAdoptedObjectOutlivesTheSceneItWasIn) {
    RunAfterAnalytics();
    world().RegisterSceneBuilder("Next", [](engine::Scene&) { return true; });
    // Single mode replaces the current scene, so an object still belonging to it would be gone
    // after the load.
    world().LoadSceneAsync("Next", engine::LoadSceneMode::Single);
    // The load is asynchronous and needs some frames to finish.
    Frames(3);
    EXPECT_EQ(world().FindAllOfType<sdk::DravFjornSdk>().size(), 1u);
}

TEST_F(DravServiceTest, AnSdkErrorIsLoggedByTheLoadersGuardAndTheNextActionRuns) {
    bool next_ran = false;
    // Appended after the bridge's action from SetUp, so it runs second and shows whether the list
    // goes on after a failure.
    QorvLoader::AppendAfterAnalytics([&] { next_ran = true; });
    sdk::DefaultAnalytics::ThrowOnNext(sdk::PublisherCall::Instance);
    RunAfterAnalytics();
    EXPECT_TRUE(next_ran);
    EXPECT_EQ(log().ErrorCount(), 1u);
    // The failed Instance call leaves no SDK object behind.
    EXPECT_TRUE(world().FindAllOfType<sdk::DravFjornSdk>().empty());
}

}  // namespace
}  // namespace providertest

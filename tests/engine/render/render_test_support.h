#pragma once
// A booted world with the render module, and small helpers for pixel assertions.
#include <gtest/gtest.h>

#include "engine/base/world.h"
#include "engine/render/color.h"
#include "engine/render/render_module.h"
#include "tests/support/engine_fixture.h"

namespace rwtest {

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        engine::InstallRenderModule(world());
        BootEmptyScenes({"Main"});
    }
    engine::RenderModule& render() { return engine::Render::Module(); }
};

// One 8-bit step of tolerance.
inline constexpr float kByte = 1.0f / 255.0f + 1e-6f;

// The result carries both colours, so a failed EXPECT_TRUE prints them. By default 0.5 matches its
// stored form 128/255, about 0.002 away.
inline ::testing::AssertionResult ColorNear(const engine::Color& actual,
                                            const engine::Color& expected,
                                            float tolerance = kByte) {
    if (engine::ApproximatelyEqual(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << engine::ToString(actual) << ", expected " << engine::ToString(expected);
}

}  // namespace rwtest

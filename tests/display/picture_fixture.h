#pragma once
// A booted world on a 1080 x 1920 screen with a quarter-size picture (270 x 480), a camera
// helper and objects made of the engine's primitive meshes, for reading what the picture shows
// where the engine projects things.
#include <string>

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "engine/base/world.h"
#include "engine/data/resources.h"
#include "engine/display/framebuffer.h"
#include "engine/display/picture.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "tests/support/engine_fixture.h"

namespace displaytest {

inline constexpr engine::Color kSky{0.2f, 0.3f, 0.5f, 1.0f};

class PictureTest : public rwtest::EngineTest {
protected:
    static constexpr float kScale = 0.25f;

    void SetUp() override {
        BootEmptyScenes({"Main"});
        engine::Screen::SetResolution(1080, 1920);
        picture.Resize(270, 480);
    }

    // A perspective camera at `position` looking at `target`, clearing to kSky.
    engine::Camera* MakeCamera(const glm::vec3& position, const glm::vec3& target,
                               const std::string& name = "Camera") {
        engine::Object* o = world().CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().LookAt(target);
        auto* camera = o->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kSky);
        return camera;
    }

    engine::Material* MakeMaterial(const engine::Color& color) {
        engine::Material* m = engine::Material::New();
        m->SetColor(color);
        return m;
    }

    // An object showing a primitive mesh in `color` (no material when the colour is clear).
    engine::Object* MakeShape(engine::PrimitiveShape shape, const glm::vec3& position,
                              const engine::Color& color, const glm::vec3& scale = glm::vec3(1)) {
        engine::Object* o = world().CreateObject(std::string(engine::PrimitiveMeshName(shape)));
        o->transform().SetPosition(position);
        o->transform().SetLocalScale(scale);
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Resources::Load<engine::Mesh>(engine::PrimitiveMeshName(shape)));
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        if (color != engine::Color::Clear()) renderer->SetSharedMaterial(MakeMaterial(color));
        return o;
    }

    // Runs a frame, then paints it.
    void Paint() {
        Frame();
        painter.Paint(picture);
    }

    // The picture's pixel under a screen point (engine screen pixels, bottom-left origin).
    engine::Color AtScreen(const glm::vec2& screen) const {
        const int x = static_cast<int>(screen.x * kScale), y = static_cast<int>(screen.y * kScale);
        EXPECT_TRUE(picture.InBounds(x, y)) << "(" << x << ", " << y << ") is off the picture";
        if (!picture.InBounds(x, y)) return engine::Color::Clear();
        return engine::ToColor(picture.at(x, y));
    }
    // The pixel where `camera` projects a world point.
    engine::Color AtWorld(const engine::Camera& camera, const glm::vec3& world_point) const {
        const glm::vec3 s = camera.WorldToScreenPoint(world_point);
        return AtScreen({s.x, s.y});
    }

    engine::PicturePainter painter;
    engine::Framebuffer picture;
};

// The channel that is clearly strongest: 0 red, 1 green, 2 blue, -1 none (grey, black).
inline int DominantChannel(const engine::Color& c) {
    const float v[3] = {c.r, c.g, c.b};
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (v[i] > v[best]) best = i;
    for (int i = 0; i < 3; ++i)
        if (i != best && v[i] > v[best] * 0.7f) return -1;
    return best;
}

inline ::testing::AssertionResult Near(const engine::Color& actual, const engine::Color& expected,
                                       float tolerance = 2.5f / 255.0f) {
    if (engine::ApproximatelyEqual(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << engine::ToString(actual) << ", expected " << engine::ToString(expected);
}

}  // namespace displaytest

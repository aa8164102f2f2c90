#pragma once
// A world with input and a 1080 x 1920 screen, and builders for small UI trees.
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_fixture.h"

namespace rwtest {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        engine::InstallInputModule(world());
        BootEmptyScenes({"Main"});
        engine::Screen::SetResolution(1080, 1920);
    }

    engine::Object* MakeCanvas(const std::string& name, int order = 0) {
        engine::Object* o = engine::CreateUiObject(name);
        o->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return o;
    }

    // A child rect anchored at the parent's bottom-left corner, pivot bottom-left, so that
    // under a root canvas its world rect is (x, y, w, h) in screen pixels.
    engine::Object* MakeRect(engine::Object* parent, const std::string& name, float x, float y,
                             float w, float h) {
        engine::Object* o = engine::CreateUiObject(name, &parent->transform());
        auto* rt = engine::RectTransform::Of(*o);
        rt->SetLayout({0, 0}, {0, 0}, {0, 0}, {w, h});
        rt->SetAnchoredPosition({x, y});
        return o;
    }

    template <class G>
    G* Add(engine::Object* parent, const std::string& name, float x, float y, float w, float h) {
        return MakeRect(parent, name, x, y, w, h)->AddComponent<G>();
    }
};

}  // namespace rwtest

/*
 * Checks that overlay labels are accepted only during the overlay pass and that the recorded list
 * covers just the latest frame. A small component issues labels from its callbacks, and the tests
 * read back what was recorded after each Frame.
 */
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/render/overlay.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Overlay;
using engine::Rect;

// Draws one label per overlay pass; optionally also tries from OnFrame.
class LabelDrawer : public engine::Component {
    RW_COMPONENT("Tests.LabelDrawer")
    int frames = 0;
    bool label_in_frame = false;
    void OnFrame() override {
        ++frames;
        if (label_in_frame) {
            // Two refused calls in one frame, so the test can tell one error per frame from one
            // error per call.
            Overlay::Label(Rect(0, 0, 10, 10), "too early");
            Overlay::Label(Rect(0, 0, 10, 10), "too early again");
        }
    }
    void OnDrawOverlay() override {
        engine::OverlayStyle style;
        style.fontSize = 20;
        // The pass comes after OnFrame, so the counter has already gone up and the first label
        // reads "frame 1".
        Overlay::Label(Rect(5, 40, 100, 25), "frame " + std::to_string(frames), style);
    }
};

class OverlayTest : public rwtest::RenderTest {};

TEST_F(OverlayTest, LabelsAreRecordedPerPassAndClearedEachFrame) {
    auto* drawer = engine::Object::Create("Fps")->AddComponent<LabelDrawer>();
    Frame();
    ASSERT_EQ(Overlay::labels().size(), 1u);
    // Refers into the recorded list, so it is only used before the next Frame rebuilds that list.
    const engine::OverlayLabel& label = Overlay::labels()[0];
    EXPECT_EQ(label.text, "frame 1");
    EXPECT_EQ(label.rect, Rect(5, 40, 100, 25));
    EXPECT_EQ(label.style.fontSize, 20);
    EXPECT_EQ(label.frame, engine::Time::frameCount());
    EXPECT_FALSE(Overlay::inPass());

    Frame();
    ASSERT_EQ(Overlay::labels().size(), 1u);
    EXPECT_EQ(Overlay::labels()[0].text, "frame 2");

    // With no component drawing, the list must still be emptied, or the label of frame 2 would
    // linger.
    drawer->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Overlay::labels().empty());
}

TEST_F(OverlayTest, LabelsOutsideThePassAreRefusedWithOneErrorPerFrame) {
    auto* drawer = engine::Object::Create("Fps")->AddComponent<LabelDrawer>();
    drawer->label_in_frame = true;
    Frame();
    ASSERT_EQ(Overlay::labels().size(), 1u);
    EXPECT_EQ(Overlay::labels()[0].text, "frame 1");
    EXPECT_EQ(log().ErrorCount(), 1u);
    Frame();
    // The limit applies per frame, so the second frame adds one more error.
    EXPECT_EQ(log().ErrorCount(), 2u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "too early"));
}

}  // namespace

#pragma once
// A paged screen: one page per tab, side by side on a sliding strip, each page one canvas wide,
// with a row of tab buttons and a selection marker. A tap on a tab or a horizontal swipe picks
// the page; the strip and the marker slide with a smooth step in the physics step.
//
// - Start (OnStarted): records the strip's anchored position, takes the window manager's main
//   canvas (W x H its size delta), sizes the strip W x H and builds, for each page j in order, a
//   page from pagePrefab under the strip at anchored position (W*j, 0), size W x H, whose window
//   (when set) is built into it (QorvUiWindow::Init, a window already built elsewhere stays
//   there) and shown; the strip position that shows page j is (-W*j, 0). Then a tab button from
//   tabPrefab per page under contentTabBar (QorvTabUI::InitTab), and SelectedPageId =
//   currentIdPage. Without a window manager canvas, a strip, a tab bar or the two templates
//   (tabPrefab carrying a QorvTabUI) one error line is written and the navigation stays idle.
// - SelectedPageId = id: stores it and selects that page's tab (a Disabled tab stays
//   unselected, the strip still slides there). An id outside the pages is one error line and is
//   clamped to the nearest page; with no pages nothing happens.
// - SetActiveWindow(id): what a tab click does (SelectedPageId = id). Designer-bound.
// - Each frame: the primary pointer button held with |"Mouse X"| > 1 starts a swipe; releasing
//   the button this frame ends it.
// - AxisX(): 0 (ending the swipe) when the topmost UI object under the pointer carries the tag
//   tagCast (an empty tagCast matches nothing), else "Mouse X".
// - Each physics step (dt the step): during a swipe, velocity += AxisX() * sensScroll, the page
//   with a window nearest the strip (the first of equals) becomes selected, and the target is
//   the strip x + velocity; otherwise the target is the selected page's x. With
//   t = clamp(speedScroll * dt, 0, 1) and s = 3t^2 - 2t^3, the strip x moves to
//   target * s + x * (1 - s), velocity resets, and the marker's anchored x moves to
//   tabX * s + markerX * (1 - s) (tabX: the selected tab's local x; y unchanged).
// Bindable operations: SetActiveWindow(int).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/rect_transform.h"
#include "shell/tabs/qorv_tab.h"
#include "shell/tabs/qorv_tab_ui.h"

namespace Qorv::QorvCore {

class QorvTabBarNavigation : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvTabBarNavigation")

    static constexpr float kSwipeStartAxis = 1.0f;

    int32_t currentIdPage = 1;
    std::vector<QorvTab> page;
    engine::Ref<engine::RectTransform> content;
    float speedScroll = 10.0f;
    float speedDisableScroll = 5.0f;  // kept for designers; nothing reads it
    float sensScroll = 5.0f;
    engine::Ref<engine::RectTransform> contentTabBar;
    engine::Ref<engine::RectTransform> slider;
    std::string tagCast;
    engine::Ref<engine::Object> pagePrefab;
    engine::Ref<engine::Object> tabPrefab;

    // Filled at start.
    std::vector<glm::vec2> tabPositions;
    std::vector<engine::Ref<QorvTabUI>> allTab;
    std::vector<glm::vec2> contentsPage;
    std::vector<engine::Ref<engine::RectTransform>> pagesSpawn;
    std::vector<engine::TransformRef> tabSpawn;
    engine::Ref<engine::RectTransform> mainCanvas;
    glm::vec2 contentVector{0.0f};
    glm::vec3 lastPointMouse{0.0f};  // kept for designers; nothing reads it
    float velocity = 0.0f;
    bool isScroll = false;

    int32_t SelectedPageId() const { return selectedPageId; }
    void SetSelectedPageId(int32_t value);
    void SetActiveWindow(int32_t id);
    // Whether the start built the pages and tabs.
    bool isBuilt() const { return built_; }

    void InitWindows();
    void InitTabBar();
    void HandleScrolling();
    float AxisX();
    bool PointerRaycast(const glm::vec2& position);

    RW_FIELDS(QorvTabBarNavigation, currentIdPage, page, content, speedScroll, speedDisableScroll,
              sensScroll, contentTabBar, slider, tagCast, pagePrefab, tabPrefab)
    RW_BINDABLE(QorvTabBarNavigation, SetActiveWindow)

protected:
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    bool CanBuild();
    void MoveMarker(float s);

    int32_t selectedPageId = 0;
    bool built_ = false;
};

}  // namespace Qorv::QorvCore

/*
 * Builds a strip of pages and a bar of tab buttons from the designers' page list, then slides the
 * strip. OnStarted builds both; afterwards OnFrame tracks whether a swipe is under way and
 * OnPhysicsStep moves the strip and the marker. Swipes and tab clicks both end in
 * SetSelectedPageId, whose result is where the strip settles without a swipe. That call also
 * reaches back to the tab through SetStateTab. The lists contentsPage, allTab and tabSpawn share
 * their indexes with page.
 */
#include "shell/tabs/qorv_tab_bar_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/base/qorv_log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "shell/ui/qorv_ui_manager.h"

namespace Qorv::QorvCore {
namespace {

using Scripts::Log::QorvLog;

constexpr const char* kPointerAxis = "Mouse X";

// Maps 0 to 0 and 1 to 1 with a flat start and end; 0.25 gives about 0.156. Callers keep t within
// 0..1.
float SmoothStep(float t) {
    return 3.0f * t * t - 2.0f * t * t * t;
}

// Searches the world when no instance is registered, and gives null when there is no manager at
// all.
engine::RectTransform* ManagerCanvas() {
    QorvUiManager* manager = QorvUiManager::HasInstance()
                                 ? QorvUiManager::Instance()
                                 : engine::World::Current().FindFirstOfType<QorvUiManager>();
    return manager ? manager->mainCanvas() : nullptr;
}

}  // namespace

// Names only the first thing missing. mainCanvas has to be looked up before this is called.
bool QorvTabBarNavigation::CanBuild() {
    const std::string& system = gameObject().name();
    std::string missing;
    if (!mainCanvas)
        missing = "the window manager's main canvas";
    else if (!content)
        missing = "the page strip (content)";
    else if (!contentTabBar)
        missing = "the tab bar (contentTabBar)";
    else if (!pagePrefab)
        missing = "the page template (pagePrefab)";
    else if (!tabPrefab || !tabPrefab->GetComponent<QorvTabUI>())
        missing = "a tab template carrying a QorvTabUI (tabPrefab)";
    if (missing.empty()) return true;
    QorvLog::LogError(system, "The tab navigation lacks " + missing + "; nothing is built");
    return false;
}

void QorvTabBarNavigation::OnStarted() {
    // The strip's own position is the starting point of the first movement.
    if (content) contentVector = content->anchoredPosition();
    mainCanvas = ManagerCanvas();
    if (!CanBuild()) return;
    InitWindows();
    InitTabBar();
    // Set last, so OnPhysicsStep leaves the strip alone unless both parts were built.
    built_ = true;
}

void QorvTabBarNavigation::InitWindows() {
    engine::RectTransform* canvas = mainCanvas.get();
    engine::RectTransform* strip = content.get();
    if (!canvas || !strip || !pagePrefab) return;
    const glm::vec2 size = canvas->sizeDelta();
    strip->SetSizeDelta(size);
    contentsPage.assign(page.size(), glm::vec2(0.0f));
    pagesSpawn.assign(page.size(), nullptr);
    for (size_t j = 0; j < page.size(); ++j) {
        const float x = size.x * static_cast<float>(j);
        engine::Object* built = engine::Instantiate(*pagePrefab, &strip->transform());
        engine::RectTransform* rect = engine::RectTransform::Of(*built);
        if (!rect) rect = built->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({x, 0.0f});
        rect->SetSizeDelta(size);
        // A page without a window still takes its place in the strip, which keeps positions in
        // line with the page indexes.
        if (QorvUiWindow* window = page[j].window.get()) {
            window->Init(&built->transform());
            window->ChangeState(true);
        }
        // The strip moves opposite to the page: on a canvas 1080 wide, page 2 sits at x 2160 and
        // is in view when the strip is at -2160.
        contentsPage[j] = {-x, 0.0f};
        pagesSpawn[j] = rect;
    }
}

void QorvTabBarNavigation::InitTabBar() {
    engine::RectTransform* bar = contentTabBar.get();
    if (!bar || !tabPrefab) return;
    allTab.assign(page.size(), nullptr);
    tabPositions.assign(page.size(), glm::vec2(0.0f));
    tabSpawn.assign(page.size(), nullptr);
    for (size_t j = 0; j < page.size(); ++j) {
        engine::Object* built = engine::Instantiate(*tabPrefab, &bar->transform());
        QorvTabUI* tab = built->GetComponent<QorvTabUI>();
        allTab[j] = tab;
        if (tab) tab->InitTab(page[j], this, static_cast<int32_t>(j));
        if (engine::RectTransform* rect = engine::RectTransform::Of(*built))
            tabPositions[j] = rect->anchoredPosition();
        else
            tabPositions[j] = glm::vec2(built->transform().localPosition());
        tabSpawn[j] = &built->transform();
    }
    // Has to follow the loop, since the selection looks up its button in allTab.
    SetSelectedPageId(currentIdPage);
}

// With three pages, 5 becomes 2 and -1 becomes 0, each with an error line. With no pages nothing
// changes.
void QorvTabBarNavigation::SetSelectedPageId(int32_t value) {
    if (page.empty()) return;
    const auto last = static_cast<int32_t>(page.size()) - 1;
    if (value < 0 || value > last) {
        const int32_t clamped = std::clamp(value, 0, last);
        QorvLog::LogError(gameObject().name(), "Page " + std::to_string(value) +
                                                   " does not exist; showing page " +
                                                   std::to_string(clamped));
        value = clamped;
    }
    selectedPageId = value;
    if (static_cast<size_t>(value) < allTab.size())
        if (QorvTabUI* tab = allTab[static_cast<size_t>(value)].get()) tab->SetStateTab();
}

void QorvTabBarNavigation::SetActiveWindow(int32_t id) {
    QorvLog::Log(gameObject().name(), "Set id window " + std::to_string(id));
    SetSelectedPageId(id);
}

void QorvTabBarNavigation::OnFrame() {
    HandleScrolling();
}

void QorvTabBarNavigation::HandleScrolling() {
    // The threshold only starts a swipe; it then lasts until the button is released, even if the
    // pointer rests.
    if (engine::Input::GetMouseButton(0) &&
        std::fabs(engine::Input::GetAxis(kPointerAxis)) > kSwipeStartAxis)
        isScroll = true;
    if (engine::Input::GetMouseButtonUp(0)) isScroll = false;
}

// Not a plain read: a pointer over an object tagged tagCast also ends the swipe. The physics step
// that called this still finishes its swipe branch, with no movement added.
float QorvTabBarNavigation::AxisX() {
    const glm::vec3 pointer = engine::Input::mousePosition();
    if (PointerRaycast({pointer.x, pointer.y})) {
        isScroll = false;
        return 0.0f;
    }
    return engine::Input::GetAxis(kPointerAxis);
}

bool QorvTabBarNavigation::PointerRaycast(const glm::vec2& position) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    const std::vector<engine::RaycastResult> hits = events->RaycastAll(position);
    if (hits.empty()) return false;
    // Only the front hit counts, so a tagged object covered by another one does not stop the
    // swipe. An empty tagCast turns the test off.
    engine::Object* top = hits.front().gameObject.get();
    if (!top || tagCast.empty() || !top->CompareTag(tagCast)) return false;
    QorvLog::Log(gameObject().name(), "raycast " + top->name());
    return true;
}

void QorvTabBarNavigation::OnPhysicsStep() {
    engine::RectTransform* strip = content.get();
    if (!built_ || !strip || page.empty() ||
        static_cast<size_t>(selectedPageId) >= contentsPage.size())
        return;
    float target = 0.0f;
    if (isScroll) {
        velocity += AxisX() * sensScroll;
        // Finds the page nearest to the strip, selecting each closer one as it is met, so the last
        // selection wins. With pages at 0, -1080 and -2160 and the strip at -700, the distances
        // are 700, 380 and 1460: page 0 is selected, then page 1. On a tie the lower index stays,
        // and pages without a window are passed over.
        float best = std::numeric_limits<float>::max();
        const float x = strip->anchoredPosition().x;
        for (size_t j = 0; j < page.size() && j < contentsPage.size(); ++j) {
            if (!page[j].window) continue;
            const float d = std::fabs(x - contentsPage[j].x);
            if (d < best) {
                SetSelectedPageId(static_cast<int32_t>(j));
                if (QorvTabUI* tab = allTab[j].get()) tab->SetStateTab();
                best = d;
            }
        }
        target = contentVector.x + velocity;
    } else {
        // Without a swipe the strip heads for the selected page, which makes it snap into place
        // after a release.
        target = contentsPage[static_cast<size_t>(selectedPageId)].x;
    }
    // The share of the remaining distance covered in this step. If speedScroll were 10 and the
    // step 0.02 s, t would be 0.2 and s 0.104, so a strip at 0 heading for -1080 would move to
    // about -112. The upper clamp keeps a long step from overshooting: at t = 1 the strip lands on
    // the target.
    const float t = std::clamp(speedScroll * engine::Time::deltaTime(), 0.0f, 1.0f);
    const float s = SmoothStep(t);
    contentVector.x = target * s + contentVector.x * (1.0f - s);
    strip->SetAnchoredPosition(contentVector);
    // Pointer movement counts for one step only and does not build up.
    velocity = 0.0f;
    MoveMarker(s);
}

// Uses the same s as the strip, so both ease at the same rate. The tab's position is read at each
// step, so the marker follows a tab that is moved later; its own height stays as it is.
void QorvTabBarNavigation::MoveMarker(float s) {
    engine::RectTransform* marker = slider.get();
    const auto selected = static_cast<size_t>(selectedPageId);
    if (!marker || selected >= tabSpawn.size()) return;
    engine::Transform* tab = tabSpawn[selected].get();
    if (!tab) return;
    const glm::vec2 at = marker->anchoredPosition();
    marker->SetAnchoredPosition({tab->localPosition().x * s + at.x * (1.0f - s), at.y});
}

// The tab buttons: each one calls back the navigation that built it, so they live beside it.

namespace {

// One slot per world, shared by the tabs of every navigation in it.
struct SelectedTabState {
    engine::Ref<QorvTabUI> selected;
};

engine::Ref<QorvTabUI>& Selected() {
    return engine::World::Current().Statics<SelectedTabState>().selected;
}

}  // namespace

QorvTabUI* QorvTabUI::SelectedTab() {
    return Selected().get();
}

void QorvTabUI::InitTab(const QorvTab& tab, QorvTabBarNavigation* navigation, int32_t id) {
    if (engine::Image* icon = iconsTab.get())
        icon->SetSprite(tab.iconTab.get());
    else
        Scripts::Log::QorvLog::LogError(gameObject().name(), "The tab has no icon image");
    if (engine::Text* title = nameTab.get()) title->SetText(tab.nameTab);
    // The window alone decides whether the tab can be used. This may run before the animator is
    // fetched, because these two states touch only the icon.
    SetCurrentStateTab(tab.window ? StateTab::Enabled : StateTab::Disabled);
    qorvTabBarNavigation = navigation;
    selectionID = id;
    currentTransform = &transform();
    animator = gameObject().GetComponent<engine::Animator>();
    if (!animator)
        Scripts::Log::QorvLog::LogError(gameObject().name(),
                                        "The tab has no animator; its selection is not shown");
}

void QorvTabUI::SetCurrentStateTab(StateTab value) {
    stateTab = value;
    // Two pairs with separate displays: Disabled and Enabled set the icon's opacity, Selected and
    // UnSelected the animator's flag. A value outside the four reaches the throw below.
    switch (value) {
        case StateTab::Disabled:
        case StateTab::Enabled:
            if (engine::Image* icon = iconsTab.get())
                icon->SetColor(
                    engine::Color(1, 1, 1, value == StateTab::Enabled ? 1.0f : kDisabledAlpha));
            return;
        case StateTab::Selected:
        case StateTab::UnSelected:
            if (engine::Animator* a = animator.get())
                a->SetBool(kAnimatorParameter, value == StateTab::Selected);
            return;
    }
    throw std::out_of_range("QorvTabUI state " + std::to_string(static_cast<int32_t>(value)) +
                            " is not a tab state");
}

// A disabled tab returns before the shared slot is touched, so the earlier selection stays.
// Selecting the current tab again is allowed: it goes to UnSelected and back to Selected within
// the call.
void QorvTabUI::SetStateTab() {
    if (stateTab == StateTab::Disabled) return;
    if (QorvTabUI* previous = Selected().get()) {
        previous->SetCurrentStateTab(StateTab::UnSelected);
        Selected() = nullptr;
    }
    Selected() = this;
    SetCurrentStateTab(StateTab::Selected);
}

// The click does not mark the tab itself; the navigation records the page and then calls
// SetStateTab, the same path a swipe takes.
void QorvTabUI::Click() {
    if (stateTab == StateTab::Disabled) return;
    if (QorvTabBarNavigation* navigation = qorvTabBarNavigation.get())
        navigation->SetActiveWindow(selectionID);
}

}  // namespace Qorv::QorvCore

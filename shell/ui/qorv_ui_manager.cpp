/*
 * Builds the windows of each group under one canvas and switches between groups. The settings
 * loaded at start supply the group list, so building and lookups by name depend on OnStarted
 * having run. Opening goes through the group: it has the manager close the open groups, adds
 * itself to the manager's history, then shows its windows. The back step reuses that path and
 * afterwards trims the history.
 */
#include "shell/ui/qorv_ui_manager.h"

#include <algorithm>
#include <exception>

#include "core/base/qorv_log.h"
#include "engine/base/world.h"
#include "engine/data/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace Qorv::QorvCore {
namespace {

using Scripts::Log::QorvLog;

// windows() returns a reference, so the empty list must outlive the call; one static list serves
// the case without settings.
const QorvUiManager::GroupList& NoGroups() {
    static const QorvUiManager::GroupList empty;
    return empty;
}

}  // namespace

void QorvUiManager::StartupAction() {
    InstantiateSingleton(true);
    QorvLog::Log(SystemName, "init");
}

void QorvUiManager::OnStarted() {
    QorvSingleton::OnStarted();
    settings_ = engine::Resources::Load<QorvUiManagerSettings>(QorvUiManagerSettings::kAssetName);
    if (!settings_) QorvLog::LogError(SystemName, "QorvUiSettings Not Loaded == null");
}

const QorvUiManager::GroupList& QorvUiManager::windows() const {
    if (QorvUiManagerSettings* s = settings_.get()) return s->windowGroups;
    return NoGroups();
}

// A plain screen canvas with an event system, in place of a missing template.
engine::Object* QorvUiManager::BuildStandInCanvas() {
    engine::Object* canvas = engine::Object::Create(std::string(kStandInCanvasName));
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    if (!engine::EventSystem::current()) {
        engine::Object* events = engine::Object::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        events->transform().SetParent(&canvas->transform(), false);
    }
    return canvas;
}

void QorvUiManager::InitWindows() {
    isInitAllWindow_ = false;
    QorvUiManagerSettings* s = settings_.get();
    if (!s) return;
    // Held as a handle because component creation calls run while the windows are built. If one of
    // them destroys the canvas, the later tests of it stop the work and isInitAllWindow_ stays
    // false.
    engine::Ref<engine::Object> canvas;
    std::string canvas_name(kStandInCanvasName);
    if (engine::Object* canvas_template = s->mainCanvas.get()) {
        canvas_name = canvas_template->name();
        canvas = engine::Instantiate(*canvas_template);
    } else {
        QorvLog::LogError(SystemName,
                          "The main canvas template is missing; the windows are built on a plain "
                          "canvas");
        canvas = BuildStandInCanvas();
    }
    if (!canvas) return;
    engine::RectTransform* rect = engine::RectTransform::Of(*canvas);
    if (!rect) {
        QorvLog::LogError(SystemName, "The main canvas '" + canvas_name +
                                          "' has no RectTransform; one was added");
        rect = canvas->AddComponent<engine::RectTransform>();
    }
    mainCanvas_ = rect;
    // A copy: building windows runs their components' creation calls.
    const GroupList groups = windows();
    for (const auto& group : groups)
        if (group && canvas) group->InitWindows(&canvas->transform());
    if (!canvas) return;
    canvas->transform().SetParent(&transform(), true);
    isInitAllWindow_ = true;
}

void QorvUiManager::CloseAllGroup() {
    const GroupList groups = windows();
    for (const auto& group : groups)
        if (group) group->CloseWindow();
}

void QorvUiManager::OpenLastWindow() {
    const size_t n = openWindowGroups_.size();
    if (n == 0) return;
    if (n == 1) {
        QorvLog::Log(SystemName, "Нельзя вернуться назад!");
        return;
    }
    try {
        // Copied handles, not references: OpenWindow below appends to openWindowGroups_, which may
        // reallocate its storage.
        const engine::Ref<QorvUiWindowGroup> previous = openWindowGroups_[n - 2];
        const engine::Ref<QorvUiWindowGroup> last = openWindowGroups_[n - 1];
        if (!previous || !last) {
            QorvLog::LogError(SystemName, "A window group of the history no longer exists");
            return;
        }
        if (last->name() == "Lobby") return;
        QorvLog::Log(SystemName, "Запус предыдущего окна " + previous->nameGroup);
        // With history [A, P, L], opening P records it again, giving [A, P, L, P]; erasing the
        // first P leaves [A, L, P], so the next step back reaches L. If P is already open,
        // OpenWindow returns without recording and the erase leaves [A, L].
        previous->OpenWindow();
        auto first = std::find(openWindowGroups_.begin(), openWindowGroups_.end(), previous);
        if (first != openWindowGroups_.end()) openWindowGroups_.erase(first);
    } catch (const std::exception& e) {
        QorvLog::LogException(e);
    } catch (...) {
        QorvLog::LogException(std::current_exception());
    }
}

void QorvUiManager::InitWindowFindByName(const std::string& names) {
    const GroupList groups = windows();
    for (const auto& group : groups) {
        // Null entries are passed over, and the first match ends the search. A group that is
        // already open still counts as found, although its OpenWindow returns early.
        if (!group || group->nameGroup != names) continue;
        group->OpenWindow();
        QorvLog::Log(SystemName, "Окно " + names + " активировано");
        return;
    }
    QorvLog::LogError(SystemName, "Окно " + names + " не существует!");
}

// The window groups' operations: each one goes through the manager, so they live beside it.

void QorvUiWindowGroup::InitWindows(engine::Transform* parent) {
    // A copy: building a window runs its components' creation calls.
    const auto list = windows;
    for (const auto& window : list)
        if (window) window->Init(parent);
}

void QorvUiWindowGroup::OpenWindow() {
    if (isEnabledWindow || !QorvUiManager::HasInstance()) return;
    QorvUiManager* manager = QorvUiManager::Instance();
    if (!manager) return;
    // Runs while this group's isEnabledWindow is still false, so its own CloseWindow returns at
    // once. With A open and B opening, A is hidden, B is recorded, B's windows are shown, and only
    // then is B's flag set.
    manager->CloseAllGroup();
    manager->RecordOpened(*this);
    const auto list = windows;
    for (const auto& window : list)
        if (window) window->ChangeState(true);
    isEnabledWindow = true;
}

// A group that is not open returns at once, so CloseAllGroup changes the state of windows in open
// groups only. The history is left alone, which is what lets the back step find a closed group.
void QorvUiWindowGroup::CloseWindow() {
    if (!isEnabledWindow || !QorvUiManager::HasInstance()) return;
    const auto list = windows;
    for (const auto& window : list)
        if (window) window->ChangeState(false);
    isEnabledWindow = false;
}

void QorvUiWindowGroup::OpenLastWindow() {
    if (!QorvUiManager::HasInstance()) return;
    if (QorvUiManager* manager = QorvUiManager::Instance()) manager->OpenLastWindow();
}

}  // namespace Qorv::QorvCore

/*
 * Keeps copies of chests, gives each a cell and lowers their times from a detached coroutine. The
 * object and the coroutine meet only in the shared State: the object owns it, while the coroutine
 * holds a weak pointer and locks it for one pass at a time. AddElement() feeds the list that the
 * passes walk, and RemoveElement() takes a chest out of it.
 */
#include "widgets/qorv_opening_chests.h"

#include <algorithm>
#include <chrono>

#include "core/base/qorv_log.h"
#include "engine/async/task.h"
#include "engine/async/task_waits.h"
#include "engine/base/world.h"

namespace {

using Qorv::QorvCore::Scripts::Log::QorvLog;
constexpr std::string_view kLogSystem = "QorvOpeningChests";

// One pass per second for as long as the owner's state lives and is marked running.
template <class State>
engine::FireAndForget TickLoop(std::weak_ptr<State> weak) {
    for (;;) {
        {
            // The strong pointer lives only in this inner block. Held across the wait below, it
            // would keep State and its chests alive after the owner is gone.
            std::shared_ptr<State> state = weak.lock();
            if (!state || !state->hasInstance) co_return;
            // Indexing with a fresh size check stays valid if the vector grows and reallocates
            // during a pass.
            for (size_t i = 0; i < state->chests.size(); ++i) {
                QorvChest* chest = state->chests[i];
                chest->SetTimeSecondOpening(chest->TimeSecondOpening() - 1.0f);
            }
        }
        co_await engine::Delay(std::chrono::seconds(1));
    }
}

}  // namespace

QorvOpeningChests::QorvOpeningChests(engine::Transform* content, engine::Object* prefab)
    : state_(std::make_shared<State>()) {
    state_->content = content;
    state_->prefab = prefab;
    // Must be set before Tick(), because the first pass runs inside that call and would end the
    // loop on a false flag.
    state_->hasInstance = true;
    Tick(state_);
}

QorvOpeningChests::~QorvOpeningChests() {
    // A pass in progress may still hold State, so the flag ends the loop even when the lock would
    // succeed.
    state_->hasInstance = false;
}

void QorvOpeningChests::Tick(std::weak_ptr<State> state) {
    TickLoop<State>(std::move(state));
}

QorvChestUI* QorvOpeningChests::CreateElement() {
    engine::Object* prefab = state_->prefab.get();
    if (!prefab) {
        QorvLog::LogError(kLogSystem, "the chest cell template is missing");
        return nullptr;
    }
    if (!prefab->GetComponent<QorvChestUI>()) {
        QorvLog::LogError(
            kLogSystem, "the chest cell template '" + prefab->name() + "' carries no QorvChestUI");
        return nullptr;
    }
    engine::Object* copy = engine::Instantiate(*prefab, state_->content.get());
    return copy->GetComponent<QorvChestUI>();
}

QorvChest* QorvOpeningChests::AddElement(const QorvChest* chest) {
    if (!chest) {
        QorvLog::LogError(kLogSystem, "cannot add a missing chest");
        return nullptr;
    }
    // The cell comes first, so a refused template leaves both lists untouched.
    QorvChestUI* cell = CreateElement();
    if (!cell) return nullptr;
    std::unique_ptr<QorvChest> copy = chest->Clone();
    QorvChest* held = copy.get();
    cell->InitUI(held);
    held->currentUiElement = cell;
    // Moving the unique_ptr does not move the chest, so `held` stays valid for the cell and the
    // timing list.
    state_->held.push_back(std::move(copy));
    state_->chests.push_back(held);
    return held;
}

void QorvOpeningChests::RemoveElement(const QorvChest* chest) {
    auto& chests = state_->chests;
    // The match is by address: pass the pointer AddElement() returned, as the source chest is not
    // found and nothing happens. The copy itself stays owned in `held`, so pointers to it remain
    // valid.
    auto it = std::find(chests.begin(), chests.end(), chest);
    if (it != chests.end()) chests.erase(it);
}

bool QorvOpeningChests::HasInstance() const {
    return state_->hasInstance;
}

std::vector<QorvChest*> QorvOpeningChests::Chests() const {
    return state_->chests;
}

#pragma once
// Times a list of chests shown as cells under one parent.
// - The constructor starts the ticking task at once: a first pass right away, then one pass per
//   second of scaled game time (time scale 0 halts it), resumed in the frame loop's task phase.
//   Each pass lowers the time of every chest in the list by 1, in the order they were added.
// - AddElement(chest): builds a cell from the template under the content transform, holds a copy
//   of the chest shown in that cell (the label keeps its template text until the next pass) and
//   appends it. A missing chest, a missing template or one without a QorvChestUI is refused with
//   one error line.
// - RemoveElement(chest): stops timing that held copy; its cell stays.
// - A used chest loses its cell but stays in the list and keeps being counted down.
// - HasInstance() reads whether the ticking task runs; it runs as long as this object exists
//   and stops with it (the task holds no reference to it).
#include <memory>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/transform_ref.h"
#include "widgets/qorv_chest.h"
#include "widgets/qorv_chest_ui.h"

class QorvOpeningChests {
public:
    QorvOpeningChests(engine::Transform* content, engine::Object* prefab);
    ~QorvOpeningChests();
    QorvOpeningChests(const QorvOpeningChests&) = delete;
    QorvOpeningChests& operator=(const QorvOpeningChests&) = delete;

    // The held copy, or none when it was refused.
    QorvChest* AddElement(const QorvChest* chest);
    // The new cell, or none (with an error line).
    QorvChestUI* CreateElement();
    void RemoveElement(const QorvChest* chest);

    bool HasInstance() const;
    // The chests being timed, in the order they were added.
    std::vector<QorvChest*> Chests() const;

private:
    struct State {
        engine::TransformRef content;
        engine::Ref<engine::Object> prefab;
        std::vector<std::unique_ptr<QorvChest>> held;  // every copy made, timed or not
        std::vector<QorvChest*> chests;
        bool hasInstance = false;
    };
    static void Tick(std::weak_ptr<State> state);

    std::shared_ptr<State> state_;
};

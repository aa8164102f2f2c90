#pragma once
// A test component that adds chests from the keyboard.
// - OnStarted: creates chestTest over content and prefab (its ticking starts at once).
// - OnFrame: each time A goes down, adds one of `chests` picked at random (an empty list adds
//   nothing).
#include <vector>

#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "widgets/qorv_opening_chests.h"
#include "widgets/qorv_runtime_owned.h"

class QorvTestOpeningChest : public engine::Component {
    RW_COMPONENT("QorvTestOpeningChest")

    std::vector<engine::Ref<QorvChest>> chests;
    engine::TransformRef content;
    engine::Ref<engine::Object> prefab;
    QorvRuntimeOwned<QorvOpeningChests> chestTest;

    void OnStarted() override;
    void OnFrame() override;

    RW_FIELDS(QorvTestOpeningChest, chests, content, prefab)
};

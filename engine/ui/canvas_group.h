#pragma once
// Canvas groups: alpha, interactivity and hit-testing switches for a whole subtree.
// The effective values at an object combine every enabled group on it and its ancestors,
// nearest first: alphas multiply, interactable and blocksRaycasts are and-ed. A group with
// ignoreParentGroups ends the walk (its own values count, its ancestors' do not).
// Designer fields: alpha (clamped to [0, 1]), interactable, blocksRaycasts, ignoreParentGroups.
#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/ui/ui_dumpable.h"
#include "engine/ui/ui_fields.h"

namespace engine {

class CanvasGroup final : public Component, public UiDumpable {
    RW_COMPONENT("Engine.UI.CanvasGroup")

    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; not a number reads as 0.
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocks_raycasts_; }
    void SetBlocksRaycasts(bool value) { blocks_raycasts_ = value; }
    bool ignoreParentGroups() const { return ignore_parent_groups_; }
    void SetIgnoreParentGroups(bool value) { ignore_parent_groups_ = value; }

    struct Effective {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effective EffectiveAt(const Object& object);

    std::string_view DumpTypeName() const override { return "CanvasGroup"; }
    std::string DumpState() const override;

private:
    void OnAfterRestore() { SetAlpha(alpha_); }

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_raycasts_ = true;
    bool ignore_parent_groups_ = false;

public:
    RW_UI_FIELDS(CanvasGroup, void, RW_UI_FIELD(CanvasGroup, "alpha", alpha_),
                 RW_UI_FIELD(CanvasGroup, "interactable", interactable_),
                 RW_UI_FIELD(CanvasGroup, "blocksRaycasts", blocks_raycasts_),
                 RW_UI_FIELD(CanvasGroup, "ignoreParentGroups", ignore_parent_groups_))
};

}  // namespace engine

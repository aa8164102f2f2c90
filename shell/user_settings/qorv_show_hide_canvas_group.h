#pragma once
// Shows or hides the canvas group of its own object at once.
//
// - At creation: writes "Awake UI canvas" to the engine log, takes the object's CanvasGroup and
//   applies the hidden look (_shown false).
// - ShowEnd(): interactable, blocks raycasts, alpha 1. HideEnd(): not interactable, no raycasts,
//   alpha 0.
// - Show(force) / Hide(force) return a duration for the caller; the change is always immediate:
//     force                          the look is applied again, 0
//     not forced, state changes      the look is applied, showSpeed / hideSpeed
//     not forced, already so         nothing changes, 0
// Without a CanvasGroup on the object the looks do nothing and one error line says so (once);
// the state and the returned numbers still follow the table.
#include <cstdint>

#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/canvas_group.h"

namespace Qorv::QorvCore::Scripts::QorvUi {

class QorvShowHideCanvasGroup : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.QorvUi.QorvShowHideCanvasGroup")

    int32_t showSpeed = 250;
    int32_t hideSpeed = 250;

    int Show(bool force);
    int Hide(bool force);
    void ShowEnd();
    void HideEnd();
    bool shown() const { return _shown; }

    RW_FIELDS(QorvShowHideCanvasGroup, showSpeed, hideSpeed)
    RW_BINDABLE(QorvShowHideCanvasGroup, Show, Hide, ShowEnd, HideEnd)

protected:
    void OnCreated() override;
    void OnDestroyed() override {}

private:
    void Apply(bool shown, bool report_missing);

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _shown = false;
    bool reported_missing_ = false;
};

}  // namespace Qorv::QorvCore::Scripts::QorvUi

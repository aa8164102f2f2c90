/*
 * Switches the CanvasGroup on its object between a shown and a hidden look. Show and Hide keep the
 * _shown state and return a duration, while ShowEnd, HideEnd and creation go through Apply, which
 * sets the look.
 */
#include "shell/user_settings/qorv_show_hide_canvas_group.h"

#include "engine/base/log.h"
#include "engine/base/object.h"

namespace Qorv::QorvCore::Scripts::QorvUi {

void QorvShowHideCanvasGroup::OnCreated() {
    engine::Log::Info("Awake UI canvas");
    _canvasGroup =
        engine::Ref<engine::CanvasGroup>(gameObject().GetComponent<engine::CanvasGroup>());
    // Designer data may add the group after this component: no complaint yet.
    Apply(false, false);
    _shown = false;
}

void QorvShowHideCanvasGroup::Apply(bool shown, bool report_missing) {
    // Looked up again on each call until found, so a group added later is picked up by the next
    // look.
    if (!_canvasGroup)
        _canvasGroup =
            engine::Ref<engine::CanvasGroup>(gameObject().GetComponent<engine::CanvasGroup>());
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) {
        if (report_missing && !reported_missing_)
            engine::Log::Error("QorvShowHideCanvasGroup on \"" + gameObject().name() +
                               "\": the object has no CanvasGroup");
        // The silent call at creation leaves the flag unset and so does not use up the single
        // report.
        reported_missing_ = reported_missing_ || report_missing;
        return;
    }
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
    group->SetAlpha(shown ? 1.0f : 0.0f);
}

// Changes the look only; _shown is left to Show and Hide.
void QorvShowHideCanvasGroup::ShowEnd() {
    Apply(true, true);
}

void QorvShowHideCanvasGroup::HideEnd() {
    Apply(false, true);
}

int QorvShowHideCanvasGroup::Show(bool force) {
    if (force) {
        ShowEnd();
        _shown = true;
        return 0;
    }
    // From hidden, Show(false) returns showSpeed (250 by default) and a repeat returns 0.
    if (_shown) return 0;
    _shown = true;
    ShowEnd();
    return showSpeed;
}

int QorvShowHideCanvasGroup::Hide(bool force) {
    if (force) {
        HideEnd();
        _shown = false;
        return 0;
    }
    if (!_shown) return 0;
    _shown = false;
    HideEnd();
    return hideSpeed;
}

}  // namespace Qorv::QorvCore::Scripts::QorvUi

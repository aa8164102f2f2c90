/*
 * Sets up the play area once at start: it draws the ring, then places a pooled zone marker sized
 * by the same _radius, so the two agree.
 */
#include "game/location_controller.h"

#include <glm/vec3.hpp>

#include "engine/base/log.h"
#include "engine/base/transform.h"
#include "game/extension_draw.h"
#include "game/pool_manager.h"

using Qorv_Rillwright::Scripts::Core::PoolManager;
using Qorv_Rillwright::Scripts::Core::Extension::ExtensionDraw;

void LocationController::OnStarted() {
    if (_lineRenderer)
        ExtensionDraw::DrawCircle(_lineRenderer.get(), _radius, _width, _height);
    else
        engine::Log::Error("LocationController '" + gameObject().name() +
                           "': no line renderer; the play-area ring is not drawn");
    // Sits outside the branch so that a missing line renderer does not cost the marker.
    PlaceZone();
}

void LocationController::PlaceZone() {
    if (!_prefabZone) {
        engine::Log::Error("LocationController '" + gameObject().name() +
                           "': no zone template; the play area has no marker");
        return;
    }
    engine::Object* marker = PoolManager::GetPool(_prefabZone.get(), glm::vec3(0.0f));
    if (!marker) return;
    zone_ = marker;
    marker->transform().SetParent(&transform(), true);
    // Local values are written after parenting because they are relative to the new parent. A
    // radius of 8 gives the scale (8, 8, 5).
    marker->transform().SetLocalPosition(glm::vec3(0.0f));
    marker->transform().SetLocalScale(glm::vec3(_radius, _radius, kMarkerDepthScale));
}

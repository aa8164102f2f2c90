#pragma once
// The play area of a level: a circle around the world origin. The component sits on the level's
// object tagged "Location" (expected at the world origin, like its line renderer's object); the
// player's movement reads Radius() once when the player is set up and keeps the player within
// that distance of the origin.
//
// OnStarted, once before the first frame:
// 1. draws the ring: ExtensionDraw::DrawCircle(_lineRenderer, _radius, _width, _height);
// 2. takes a zone marker from the object pool at (0, 0, 0) (PoolManager::GetPool(_prefabZone)),
//    parents it under this transform keeping its world placement, sets its local position to
//    (0, 0, 0) and its local scale to (_radius, _radius, 5) (the third axis is always 5).
// The marker stays with the level; it is never handed back to the pool. The radius does not
// change during a level.
// Designer data that is missing is one error line each: with no line renderer the ring is not
// drawn, with no zone template there is no marker; the other half is still set up.
// Designer fields: _radius, _height, _width (floats), _lineRenderer, _prefabZone (a template).
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/render/line_renderer.h"

class LocationController : public engine::Component {
    RW_COMPONENT("LocationController")

    static constexpr float kMarkerDepthScale = 5.0f;

    float Radius() const { return _radius; }

    void OnStarted() override;

    // Code set-up of the designer fields.
    void SetRadius(float radius) { _radius = radius; }
    float height() const { return _height; }
    void SetHeight(float height) { _height = height; }
    float width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    engine::LineRenderer* lineRenderer() const { return _lineRenderer.get(); }
    void SetLineRenderer(engine::LineRenderer* line) { _lineRenderer = line; }
    engine::Object* prefabZone() const { return _prefabZone.get(); }
    void SetPrefabZone(engine::Object* prefab) { _prefabZone = prefab; }

    // The marker placed at the start (none before it, or without a template).
    engine::Object* zone() const { return zone_.get(); }

private:
    void PlaceZone();

    float _radius = 0.0f;
    float _height = 0.0f;
    float _width = 0.0f;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    engine::Ref<engine::Object> _prefabZone;
    engine::Ref<engine::Object> zone_;

public:
    RW_FIELDS(LocationController, _radius, _height, _width, _lineRenderer, _prefabZone)
};

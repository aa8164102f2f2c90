/*
 * Turns a touch into a steering direction and moves the ring and stick images to match. Init
 * caches the input and the UI parts; until it has run, OnFrame finds no action and does nothing.
 * After that OnFrame drives everything through isTouch_: StartInput sets it, EndInput clears it,
 * and the direction is recomputed only while it is set.
 */
#include "game/joystick_virtual.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/data/component_types.h"
#include "engine/input/input_module.h"
#include "engine/ui/event_system.h"

namespace Qorv_Rillwright::Scripts::Core::JoystickVirtual {

namespace {

std::string ObjectLabel(const engine::Object& object) {
    return "JoystickVirtual on \"" + object.name() + "\": ";
}

}  // namespace

void JoystickVirtual::Init(PlayerInput& playerInput) {
    _playerInput = &playerInput;
    inputAsset_ = playerInput.asset();

    engine::Object& ring = gameObject();
    _rectCircle = engine::RectTransform::Of(ring);
    _circleImage = ring.GetComponent<engine::Image>();
    // The child count is checked first because front() on an empty child list is undefined.
    engine::Object* stick =
        transform().childCount() > 0 ? &transform().children().front()->gameObject() : nullptr;
    _rectStick = stick ? engine::RectTransform::Of(*stick) : nullptr;
    _stickImage = stick ? stick->GetComponent<engine::Image>() : nullptr;

    std::string missing;
    if (!_rectCircle) missing += " the ring's RectTransform,";
    if (!_circleImage) missing += " the ring's Image,";
    if (!stick) missing += " the stick (the first child),";
    if (stick && !_rectStick) missing += " the stick's RectTransform,";
    if (stick && !_stickImage) missing += " the stick's Image,";
    if (!missing.empty()) {
        // Each missing part is appended with a trailing comma, so the last one is cut before
        // logging.
        missing.pop_back();
        engine::Log::Error(ObjectLabel(ring) + "missing" + missing);
    }
    if (_limitOffsetStickImage <= 0)
        engine::Log::Error(ObjectLabel(ring) + "_limitOffsetStickImage must be positive (is " +
                           std::to_string(_limitOffsetStickImage) +
                           "); the joystick gives no direction");
    if (!inputAsset_) engine::Log::Error(ObjectLabel(ring) + "the input given to Init is disposed");

    // Runs last because hiding the images needs the references cached above. It also raises
    // UnTouched once during set-up.
    EndInput();
}

engine::InputAction* JoystickVirtual::TouchAction() const {
    // The asset reference is tested before the raw _playerInput pointer is used, which covers both
    // a call before Init and an input that has since gone.
    return inputAsset_ ? _playerInput->Player().Touch() : nullptr;
}

engine::InputAction* JoystickVirtual::TouchPositionAction() const {
    return inputAsset_ ? _playerInput->Player().TouchPosition() : nullptr;
}

glm::vec2 JoystickVirtual::TouchPosition() const {
    engine::InputAction* position = TouchPositionAction();
    return position ? position->ReadValue<glm::vec2>() : glm::vec2(0.0f);
}

void JoystickVirtual::OnFrame() {
    engine::InputAction* touch = TouchAction();
    if (!touch || !touch->enabled()) {
        // Ending only an active touch keeps UnTouched from being raised on every frame the action
        // stays disabled.
        if (isTouch_) EndInput();
        return;
    }

    if (touch->WasPressedThisFrame()) {
        const engine::EventSystem* events = engine::EventSystem::current();
        if (events && events->IsPointerOverUI(engine::kMousePointerId)) return;
        StartInput();
    }
    if (touch->WasReleasedThisFrame()) EndInput();
    if (!isTouch_) return;

    const glm::vec2 finger = TouchPosition();
    glm::vec3 offset = glm::vec3(finger, 0.0f) - transform().position();
    const float limit = static_cast<float>(_limitOffsetStickImage);
    if (limit <= 0.0f) {
        _direction = glm::vec3(0.0f);
        return;
    }
    // Shorter offsets keep their length, so a small drag gives a partial direction. With limit
    // 100, an offset of (300, 400) has length 500, is scaled by 0.2 to (60, 80) and yields the
    // direction (0.6, 0.8).
    if (const float length = glm::length(offset); length > limit) offset *= limit / length;

    if (engine::RectTransform* stick = _rectStick.get()) {
        // At speed 20 a frame of 0.05 s or longer reaches the offset in one step; without the
        // upper clamp a longer frame would overshoot it.
        const float t = std::clamp(engine::Time::deltaTime() * _speedStickImage, 0.0f, 1.0f);
        stick->SetAnchoredPosition(glm::mix(stick->anchoredPosition(), glm::vec2(offset), t));
    }
    _direction = offset / limit;
}

void JoystickVirtual::StartInput() {
    isTouch_ = true;
    const glm::vec3 at(TouchPosition(), 0.0f);
    transform().SetPosition(at);
    // The stick is the ring's child, so it is placed after the ring; moving the ring later would
    // carry it along.
    if (engine::RectTransform* stick = _rectStick.get()) stick->transform().SetPosition(at);
    ShowImages(true);
    Touched.Raise(_direction);
}

void JoystickVirtual::EndInput() {
    isTouch_ = false;
    _direction = glm::vec3(0.0f);
    ShowImages(false);
    // Raised after the state is cleared, so a handler that asks IsTouch or Direction already sees
    // the idle joystick.
    UnTouched.Raise(glm::vec3(0.0f));
}

void JoystickVirtual::ShowImages(bool shown) {
    if (engine::Image* circle = _circleImage.get()) circle->SetEnabled(shown);
    if (engine::Image* stick = _stickImage.get()) stick->SetEnabled(shown);
}

void RegisterJoystickTypes() {
    engine::ComponentTypes::Register<JoystickVirtual>("JoystickVirtual");
}

}  // namespace Qorv_Rillwright::Scripts::Core::JoystickVirtual

#pragma once
// The floating on-screen joystick. It sits on the ring's UI image; the stick image is the ring's
// first child. The joystick's canvas places UI in screen pixels (an overlay canvas), since the
// touch position is compared directly with the ring's world position.
//
// - Init(playerInput): keeps the input (not owned: the level set-up owns it; once that input is
//   disposed or destroyed the joystick reads it as none), takes the ring's and the stick's
//   RectTransform and Image, and ends any input. A missing RectTransform or Image on the ring or
//   its first child, or a limit of 0 or less, is one error line; the images that exist are still
//   shown and hidden, and with a bad limit the direction stays zero.
// - OnFrame, once per frame after the input phase:
//   1. The "Touch" action pressed this frame: when the UI event system reports the pointer
//      (id -1, the current pointer, touch or mouse) over a UI raycast target, the rest of this
//      frame's update is skipped, a release in the same frame included. Otherwise StartInput().
//   2. Released this frame: EndInput(). A press and a release in one frame thus end idle.
//   3. While touched: offset = ("TouchPosition", 0) - the ring's world position, cut to the
//      limit's length; the stick's anchored position moves toward the offset by
//      clamp01(deltaTime * speed) (the picture lags, the direction does not); the direction
//      becomes offset / limit.
//   While touched, a "Touch" action that is disabled (input disabled, disposed or destroyed)
//   ends the touch, so a stale position never steers.
// - StartInput(): touched; ring and stick jump to ("TouchPosition", 0); both images shown;
//   Touched raised with the (zero) direction.
// - EndInput(): not touched, direction zero, both images hidden, UnTouched raised with zero.
// - Direction(): (x, 0, y) of the stick direction: screen up is world +z; length 0 to 1.
// Designer fields: _limitOffsetStickImage (pixels, > 0), _speedStickImage.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/input/input_action_asset.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/player_input.h"

namespace Qorv_Rillwright::Scripts::Core::JoystickVirtual {

class JoystickVirtual : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Core.JoystickVirtual.JoystickVirtual")

    engine::Event<glm::vec3> Touched;
    engine::Event<glm::vec3> UnTouched;

    void Init(PlayerInput& playerInput);
    glm::vec3 Direction() const { return {_direction.x, 0.0f, _direction.y}; }
    bool IsTouch() const { return isTouch_; }
    void StartInput();
    void EndInput();

    void OnFrame() override;

    int32_t limitOffsetStickImage() const { return _limitOffsetStickImage; }
    void SetLimitOffsetStickImage(int32_t limit) { _limitOffsetStickImage = limit; }
    float speedStickImage() const { return _speedStickImage; }
    void SetSpeedStickImage(float speed) { _speedStickImage = speed; }

private:
    // The input's actions while it is alive; none before Init and after it is disposed.
    engine::InputAction* TouchAction() const;
    engine::InputAction* TouchPositionAction() const;
    glm::vec2 TouchPosition() const;
    void ShowImages(bool shown);

    int32_t _limitOffsetStickImage = 100;
    float _speedStickImage = 20.0f;
    PlayerInput* _playerInput = nullptr;
    // Tells whether _playerInput's asset (and so its actions) still exists.
    engine::Ref<engine::InputActionAsset> inputAsset_;
    engine::Ref<engine::Image> _circleImage;
    engine::Ref<engine::Image> _stickImage;
    engine::Ref<engine::RectTransform> _rectCircle;
    engine::Ref<engine::RectTransform> _rectStick;
    glm::vec3 _direction{0.0f};
    bool isTouch_ = false;

public:
    RW_FIELDS(JoystickVirtual, _limitOffsetStickImage, _speedStickImage)
};

// Registers JoystickVirtual for designer data (also under the short name "JoystickVirtual").
void RegisterJoystickTypes();

}  // namespace Qorv_Rillwright::Scripts::Core::JoystickVirtual

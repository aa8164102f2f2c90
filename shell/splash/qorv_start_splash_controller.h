#pragma once
// Holds the splash background image and a camera for the designers; it does nothing on its own.
// SetupCamera(camera) stores the camera; Play() does nothing.
//
// Designer fields: backgroud (an image), _splashScreenCamera. Bindable operation: Play.
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"

namespace Qorv::QorvCore::Scripts::SplashScreen {

class QorvStartSplashController : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.SplashScreen.QorvStartSplashController")

    engine::Ref<engine::Image> backgroud;

    void SetupCamera(engine::Camera* camera) { _splashScreenCamera = camera; }
    engine::Camera* splashScreenCamera() const { return _splashScreenCamera.get(); }
    void Play() {}

    RW_BINDABLE(QorvStartSplashController, Play)

protected:
    void OnStarted() override {}

private:
    engine::Ref<engine::Camera> _splashScreenCamera;

public:
    RW_FIELDS(QorvStartSplashController, backgroud, _splashScreenCamera)
};

}  // namespace Qorv::QorvCore::Scripts::SplashScreen

#pragma once
// Screen captures and single-camera renders, delivered to a callback as a new texture that
// belongs to the receiver (destroy it with engine::Destroy when done).
//
// - TakeScreenshot(maxSize, callback) starts TakeScreenshotRoutine on the framework's routine
//   runner (QorvRoutine::Start). The routine waits for the end of the frame, reads the whole
//   finished screen into a screen-sized RGB24 texture, and, when maxSize > 0 and smaller than
//   the screen's larger side, replaces it with ResizeTexture(capture, Nearest, maxSize / larger
//   side) (the full-size capture is destroyed; when the shorter side would round to 0 pixels a
//   warning is logged and the full-size capture kept). Then the callback gets the texture.
//   TakeScreenshot(callback) is TakeScreenshot(0, callback): the full-size capture.
// - TakeScreenshot(camera, callback) creates the scene object "VqScreenshot" holding a
//   CameraScreenshot for that camera at the current screen size. In its first OnLateFrame it
//   renders the camera once into a render target of that size (24-bit depth), reads it into an
//   RGB24 texture, gives the camera back the target it had and restores the active target,
//   destroys the render target, calls the callback and destroys its own object. When the camera
//   is gone by then, one error is logged, the callback is not called and the object goes.
// An empty callback is refused with one error line; nothing is captured.
#include <functional>

#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace engine {
class Object;
}

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvScreenUtil {
public:
    using TextureCallback = std::function<void(engine::Texture2D*)>;

    class CameraScreenshot : public engine::Component {
        RW_COMPONENT("Qorv.QorvCore.Scripts.QorvUtilities.QorvScreenUtil.CameraScreenshot")

        CameraScreenshot() = default;
        CameraScreenshot(engine::Camera* camera, TextureCallback callback, int width, int height)
            : m_callback(std::move(callback)),
              m_camera(camera),
              resHeight(height),
              resWidth(width) {}

        void OnLateFrame() override;

        TextureCallback m_callback;
        engine::Ref<engine::Camera> m_camera;
        int resHeight = 0;
        int resWidth = 0;

    private:
        bool captured_ = false;
    };

    static engine::RoutineHandle TakeScreenshot(TextureCallback callback);
    static engine::RoutineHandle TakeScreenshot(int maxSize, TextureCallback callback);
    // The capture routine, not started.
    static engine::Routine TakeScreenshotRoutine(int maxSize, TextureCallback callback);
    // The "VqScreenshot" object, or none when refused.
    static engine::Object* TakeScreenshot(engine::Camera* camera, TextureCallback callback);
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities

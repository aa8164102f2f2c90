/*
 * Captures the screen or a single camera's view into a new texture and passes it to a callback.
 * The screen path is a routine that waits for the frame to finish, then reads and optionally
 * shrinks the image; the camera path is a temporary scene object whose component renders once into
 * its own target. Both redirect the shared active render target for the read and put the earlier
 * one back before the callback runs.
 */
#include "core/helpers/qorv_screen_util.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/helpers/qorv_icon_manager.h"
#include "core/routines/qorv_routines.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {
namespace {

engine::Rect WholeArea(int width, int height) {
    return engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
}

}  // namespace

engine::RoutineHandle QorvScreenUtil::TakeScreenshot(TextureCallback callback) {
    return TakeScreenshot(0, std::move(callback));
}

engine::RoutineHandle QorvScreenUtil::TakeScreenshot(int maxSize, TextureCallback callback) {
    if (!callback) {
        engine::Log::Error("QorvScreenUtil.TakeScreenshot: no callback, nothing captured");
        return {};
    }
    return QorvAsync::QorvRoutine::Start(TakeScreenshotRoutine(maxSize, std::move(callback)));
}

engine::Routine QorvScreenUtil::TakeScreenshotRoutine(int maxSize, TextureCallback callback) {
    co_await engine::EndOfFrame();
    // Read after the wait, so the size is that of the frame being captured even if the screen was
    // resized since the start.
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    engine::Texture2D* capture =
        engine::Texture2D::New(width, height, engine::TextureFormat::RGB24, false);
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(nullptr);  // none: read the screen
    capture->ReadPixels(WholeArea(width, height), 0, 0);
    engine::RenderTexture::SetActive(previous);
    capture->Apply();

    const int larger = std::max(width, height);
    // Strictly smaller, so a capture is never enlarged; zero or a negative value means no limit. A
    // 1920x1080 screen with maxSize 480 gives the factor 480 / 1920 = 0.25, about 480x270.
    if (maxSize > 0 && maxSize < larger) {
        try {
            engine::Texture2D* scaled = QorvIconManager::ResizeTexture(
                capture, QorvIconManager::ImageFilterMode::Nearest,
                static_cast<float>(maxSize) / static_cast<float>(larger));
            // Reached only when the resize succeeded; a throw skips both lines and leaves capture
            // valid for the callback.
            engine::Destroy(capture);
            capture = scaled;
        } catch (const std::invalid_argument& error) {
            // A screen so narrow that the scaled side rounds to nothing: keep the full capture.
            engine::Log::Warning(std::string("QorvScreenUtil.TakeScreenshot: ") + error.what() +
                                 "; the full-size capture is delivered");
        }
    }
    if (callback) callback(capture);
}

engine::Object* QorvScreenUtil::TakeScreenshot(engine::Camera* camera, TextureCallback callback) {
    if (!callback || !camera) {
        engine::Log::Error("QorvScreenUtil.TakeScreenshot: a camera and a callback are needed");
        return nullptr;
    }
    engine::Object* holder = engine::Object::Create("VqScreenshot");
    holder->AddComponent<CameraScreenshot>(camera, std::move(callback), engine::Screen::width(),
                                           engine::Screen::height());
    return holder;
}

void QorvScreenUtil::CameraScreenshot::OnLateFrame() {
    if (captured_) return;
    // Destroy is deferred, so this component may get another late frame; the flag holds it to one
    // capture.
    captured_ = true;
    engine::Camera* camera = m_camera.get();
    if (!camera) {
        engine::Log::Error("CameraScreenshot: the camera is gone, nothing captured");
        engine::Destroy(&gameObject());
        return;
    }
    engine::RenderTexture* own_target = camera->targetTexture();
    engine::RenderTexture* previous_active = engine::RenderTexture::active();

    engine::RenderTexture* target = engine::RenderTexture::New(resWidth, resHeight, 24);
    camera->SetTargetTexture(target);
    engine::Texture2D* shot =
        engine::Texture2D::New(resWidth, resHeight, engine::TextureFormat::RGB24, false);
    camera->Render();
    engine::RenderTexture::SetActive(target);
    shot->ReadPixels(WholeArea(resWidth, resHeight), 0, 0);
    shot->Apply();

    // Both must be undone before the target is destroyed, or the camera and the active target
    // would still refer to it.
    camera->SetTargetTexture(own_target);
    engine::RenderTexture::SetActive(previous_active);
    engine::DestroyImmediate(target);

    // Keep the callback alive while it runs even if it destroys this component.
    const TextureCallback callback = m_callback;
    // Queued ahead of the callback, so the holder goes even when the callback throws.
    engine::Destroy(&gameObject());
    if (callback) callback(shot);
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities

/*
 * Runs the render part of a frame and keeps the state it works on. OnRender moves particles and
 * camera rigs, renders the cameras, then opens the overlay so that labels can be recorded until
 * OnEndOfFrame closes it. That second step also serves queued captures, after rendering and
 * overlay calls are over. The walks run on copied lists, with each object's update inside a guard.
 */
#include "engine/render/render_module.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_camera.h"

namespace engine {

RenderModule::RenderModule() : screen_(1080, 1920, TextureFormat::RGBA32, Color::Black()) {}

RenderModule::~RenderModule() = default;

bool RenderModule::SetResolution(int width, int height, bool full_screen) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Error("Screen::SetResolution: " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not a valid size");
        return false;
    }
    full_screen_ = full_screen;
    // A call with the current size keeps the screen's pixels and queued draws; Reset would drop
    // both.
    if (width != screen_.width() || height != screen_.height())
        screen_.Reset(width, height, TextureFormat::RGBA32, Color::Black());
    return true;
}

PixelBuffer& RenderModule::ActiveTargetPixels() {
    if (RenderTexture* target = active_.get()) return target->colorBuffer();
    return screen_.pixels();
}

void RenderModule::RecordLabel(OverlayLabel label) {
    if (!overlay_open_) {
        // The stamp limits the error to one per frame, however many labels arrive; it starts at
        // -1, so frame 0 can report too.
        if (overlay_error_frame_ != Time::frameCount()) {
            overlay_error_frame_ = Time::frameCount();
            Log::Error("Overlay::Label(\"" + label.text +
                       "\") called outside the overlay pass; overlay calls belong in "
                       "OnDrawOverlay");
        }
        return;
    }
    label.frame = Time::frameCount();
    labels_.push_back(std::move(label));
}

void RenderModule::QueueCapture(std::function<void(Texture2D*)> callback) {
    if (callback) captures_.push_back(std::move(callback));
}

Texture2D* RenderModule::CaptureScreen() {
    Texture2D* capture =
        Texture2D::New(screen_.width(), screen_.height(), TextureFormat::RGBA32, false);
    capture->SetName("Screen Capture");
    const PixelBuffer& from = screen_.pixels();
    // Reading the pixels above has already rasterised queued draws. A one-colour screen needs only
    // pixel (0, 0), which spares the list of width x height colours.
    if (from.isUniform()) {
        capture->Fill(from.Get(0, 0));
    } else {
        std::vector<Color> pixels;
        pixels.reserve(static_cast<size_t>(from.width()) * static_cast<size_t>(from.height()));
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x)
                pixels.push_back(from.Get(x, y));
        capture->SetPixels(pixels);
    }
    capture->Apply(false);
    return capture;
}

void RenderModule::AdvanceParticles() {
    // Remove below changes the registry, not the copy being walked, so no system is skipped. The
    // stopped test follows the advance, so a system that stops in this step leaves in the same
    // frame.
    playing_particles_.LiveInto(particle_walk_);
    for (ParticleSystem* ps : particle_walk_) {
        Guarded([ps] { ps->Advance(); });
        if (ps->isStopped()) playing_particles_.Remove(ps);
    }
}

void RenderModule::UpdateCameraRigs() {
    virtual_cameras_.LiveInto(rig_walk_);
    for (VirtualCamera* vcam : rig_walk_) {
        const Ref<VirtualCamera> ref(vcam);
        if (vcam->isActiveAndEnabled()) Guarded([&] { ref->UpdateState(); });
    }
    brains_.LiveInto(brain_walk_);
    for (CameraBrain* brain : brain_walk_) {
        const Ref<CameraBrain> ref(brain);
        if (brain->isActiveAndEnabled())
            Guarded([&] {
                if (ref) ref->UpdateBrain();
            });
    }
}

void RenderModule::RenderCameras() {
    // Also drops draws still queued from the last frame, so they are never rasterised.
    screen_.Clear(Color::Black());
    Camera::AllCamerasInto(camera_walk_);
    for (Camera* camera : camera_walk_) {
        const Ref<Camera> ref(camera);
        Guarded([&] {
            if (ref) ref->Render();
        });
    }
}

void RenderModule::OnRender() {
    AdvanceParticles();
    UpdateCameraRigs();
    RenderCameras();
    // Labels last until the next render phase, so they stay readable after the overlay closes.
    labels_.clear();
    overlay_open_ = true;
}

void RenderModule::OnEndOfFrame() {
    overlay_open_ = false;
    // Moving the list out first means a callback that queues another capture adds it to the next
    // frame's list, not to the one being walked.
    auto captures = std::move(captures_);
    captures_.clear();
    for (auto& callback : captures) {
        // Each callback gets a texture of its own, so changing or destroying one leaves the others
        // alone.
        Texture2D* capture = CaptureScreen();
        GuardedCall([&] { callback(capture); });
    }
    temporaries_.Sweep(Time::frameCount());
    FreeDestroyedAssets();
}

void RenderModule::FreeDestroyedAssets() {
    owned_.erase(
        std::remove_if(owned_.begin(), owned_.end(),
                       [](const std::unique_ptr<EngineObject>& a) { return !a->IsAlive(); }),
        owned_.end());
}

namespace Render {

RenderModule& Module() {
    World& world = World::Current();
    if (RenderModule* module = world.FindModule<RenderModule>()) return *module;
    InstallRenderModule(world);
    return *world.FindModule<RenderModule>();
}

}  // namespace Render

void InstallRenderModule(World& world) {
    if (world.FindModule<RenderModule>()) return;
    world.InstallModule(std::make_unique<RenderModule>());
}

}  // namespace engine

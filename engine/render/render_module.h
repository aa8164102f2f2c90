#pragma once
// The render area's frame-loop module: owns the screen buffer, the active target, the
// temporary render target pool, the assets made at run time, the component registries and the
// overlay record.
//
// Frame work (installed by InstallRenderModule; it belongs after every other module that has
// OnRender work, so that its overlay pass starts right before the OnDrawOverlay calls):
// - OnRender: advance playing particle systems; update virtual cameras, then camera brains;
//   clear the screen to opaque black; render the enabled cameras in depth order; open the
//   overlay pass.
// - OnEndOfFrame: close the overlay pass; deliver queued screen captures; retire unused
//   temporary render targets; free the memory of run-time assets destroyed so far.
// Render::Module() installs the module on first use in a world that lacks it, so render state
// is always there.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/module.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/particle_system.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/ref_list.h"
#include "engine/render/render_surface.h"
#include "engine/render/render_texture_pool.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/virtual_camera.h"

namespace engine {

class World;
class Texture2D;

class RenderModule final : public EngineModule {
public:
    RenderModule();
    ~RenderModule() override;

    // Takes ownership of an asset made at run time; its memory is freed at the end of the frame
    // in which it is destroyed, or with the module.
    template <class T>
    T* Adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        owned_.push_back(std::move(asset));
        return raw;
    }
    size_t ownedAssetCount() const { return owned_.size(); }

    // Screen.
    int screenWidth() const { return screen_.width(); }
    int screenHeight() const { return screen_.height(); }
    float dpi() const { return dpi_; }
    bool fullScreen() const { return full_screen_; }
    bool SetResolution(int width, int height, bool full_screen);
    void SetDpi(float dpi) { dpi_ = dpi; }
    // The finished screen pixels (queued draws rasterised).
    PixelBuffer& screenPixels() { return screen_.pixels(); }
    RenderSurface& screenSurface() { return screen_; }

    // Render targets.
    RenderTexture* activeTarget() const { return active_.get(); }
    void SetActiveTarget(RenderTexture* target) { active_ = Ref<RenderTexture>(target); }
    // The active target's pixels, or the screen's.
    PixelBuffer& ActiveTargetPixels();
    RenderTexturePool& temporaries() { return temporaries_; }

    // Registries.
    RefList<Camera>& cameras() { return cameras_; }
    RefList<SpriteRenderer>& sprites() { return sprites_; }
    // Mesh and line renderers on active objects (activation order), for the picture painter
    // (engine/display) that draws them.
    RefList<MeshRenderer>& meshRenderers() { return mesh_renderers_; }
    RefList<LineRenderer>& lineRenderers() { return line_renderers_; }
    // Particle systems that are playing or living out (Play() adds them; they leave once
    // stopped, in the render phase).
    RefList<ParticleSystem>& playingParticles() { return playing_particles_; }
    RefList<VirtualCamera>& virtualCameras() { return virtual_cameras_; }
    RefList<CameraBrain>& brains() { return brains_; }
    void TrackPlaying(ParticleSystem* system) { playing_particles_.Add(system); }
    // The draws of the camera being rendered, kept from frame to frame (Camera::Render fills it
    // and hands it to its target; the pass calls no other code, so one serves every camera).
    std::vector<SpriteDraw>& spriteDraws() { return sprite_draws_; }
    uint64_t NextActivationStamp() { return ++activation_stamp_; }

    // Overlay.
    void RecordLabel(OverlayLabel label);
    const std::vector<OverlayLabel>& labels() const { return labels_; }
    bool overlayOpen() const { return overlay_open_; }

    // Screen captures.
    void QueueCapture(std::function<void(Texture2D*)> callback);
    Texture2D* CaptureScreen();

    void OnRender() override;
    void OnEndOfFrame() override;

private:
    void AdvanceParticles();
    void UpdateCameraRigs();
    void RenderCameras();
    void FreeDestroyedAssets();

    std::vector<std::unique_ptr<EngineObject>> owned_;
    RenderSurface screen_;
    float dpi_ = 420.0f;
    bool full_screen_ = true;
    Ref<RenderTexture> active_;
    RenderTexturePool temporaries_;

    RefList<Camera> cameras_;
    RefList<SpriteRenderer> sprites_;
    RefList<MeshRenderer> mesh_renderers_;
    RefList<LineRenderer> line_renderers_;
    RefList<VirtualCamera> virtual_cameras_;
    RefList<CameraBrain> brains_;
    RefList<ParticleSystem> playing_particles_;
    uint64_t activation_stamp_ = 0;
    // The render phase walks copies of the lists (a call may add or remove entries), kept from
    // frame to frame so that the walks allocate nothing once they have grown.
    std::vector<ParticleSystem*> particle_walk_;
    std::vector<VirtualCamera*> rig_walk_;
    std::vector<CameraBrain*> brain_walk_;
    std::vector<Camera*> camera_walk_;
    std::vector<SpriteDraw> sprite_draws_;

    std::vector<OverlayLabel> labels_;
    bool overlay_open_ = false;
    int64_t overlay_error_frame_ = -1;
    std::vector<std::function<void(Texture2D*)>> captures_;
};

namespace Render {
RenderModule& Module();
}  // namespace Render

// Installs the render module into `world` once (later calls do nothing).
void InstallRenderModule(World& world);

}  // namespace engine

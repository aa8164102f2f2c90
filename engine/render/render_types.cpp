/*
 * Fills two tables: component types by name, and the operations that can be bound on particle
 * systems and virtual cameras. It holds no state of its own and only makes registration calls.
 */
#include "engine/render/render_types.h"

#include "engine/data/component_types.h"
#include "engine/events/bindable_ops.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/virtual_camera.h"

namespace engine {

void RegisterRenderTypes() {
    ComponentTypes::Register<Camera>("Camera");
    ComponentTypes::Register<CameraBrain>("CameraBrain");
    ComponentTypes::Register<VirtualCamera>("VirtualCamera");
    ComponentTypes::Register<ParticleSystem>("ParticleSystem");
    ComponentTypes::Register<LineRenderer>("LineRenderer");
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer");
    ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    ComponentTypes::Register<MeshFilter>("MeshFilter");
    // Each operation is a wrapper that takes the system and nothing else, so these bindings carry
    // no argument.
    BindableOps::Register<ParticleSystem>([](BindableTable<ParticleSystem>& t) {
        t.AddCall("Play", [](ParticleSystem& ps) { ps.Play(); });
        t.AddCall("Stop", [](ParticleSystem& ps) { ps.Stop(); });
        t.AddCall("Clear", [](ParticleSystem& ps) { ps.Clear(); });
    });
    // SetPriority is given as a member pointer, so its parameter type comes from the method's own
    // signature.
    BindableOps::Register<VirtualCamera>(
        [](BindableTable<VirtualCamera>& t) { t.Add("SetPriority", &VirtualCamera::SetPriority); });
}

}  // namespace engine

#pragma once
// Registers the render component types designer data may place: Camera, CameraBrain,
// VirtualCamera, ParticleSystem, LineRenderer, SpriteRenderer, MeshRenderer and MeshFilter (full
// and short names), and the bindable operations of particle systems and virtual cameras
// (ParticleSystem: Play, Stop, Clear; VirtualCamera: SetPriority(int)). Called once from the
// start-up table; registering again replaces the entries.
namespace engine {

void RegisterRenderTypes();

}  // namespace engine

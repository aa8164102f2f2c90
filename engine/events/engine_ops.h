#pragma once
// Bindable operations of the engine's own types, for designer listeners:
//   Object:    "SetActive"(bool)
//   Component: "SetEnabled"(bool)   (any component, unless its type registers the name itself)
// Call once from the start-up registration stage; calling again is harmless.
namespace engine {

void RegisterEngineBindableOps();

}  // namespace engine

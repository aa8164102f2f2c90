#pragma once
// The engine's built-in primitive meshes, which designer data names like any Mesh asset (a
// MeshFilter's "mesh" field) without a file behind them:
//   "Primitive/Box"      a cube of edge 1 centred on the origin;
//   "Primitive/Sphere"   a sphere of diameter 1 centred on the origin;
//   "Primitive/Cylinder" diameter 1, height 2 along y, centred on the origin, capped;
//   "Primitive/Capsule"  diameter 1, height 2 along y (the ends are half-spheres), centred;
//   "Primitive/Plane"    a 10 x 10 square in the x-z plane facing +y, centred on the origin.
// Size them with the object's scale. Each has per-vertex normals and uv, faces wound clockwise
// seen from outside (mesh.h), and one sub-mesh. RegisterPrimitiveMeshes() puts the names into
// BuiltinAssets (RegisterRenderAssetTypes calls it).
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane };

inline constexpr std::string_view kPrimitiveMeshNames[] = {"Primitive/Box", "Primitive/Sphere",
                                                           "Primitive/Cylinder",
                                                           "Primitive/Capsule", "Primitive/Plane"};

std::string_view PrimitiveMeshName(PrimitiveShape shape);
// A new mesh of the shape (not registered with any world).
Mesh BuildPrimitiveMesh(PrimitiveShape shape);
void RegisterPrimitiveMeshes();

}  // namespace engine

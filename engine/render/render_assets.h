#pragma once
// Designer descriptions of render assets, registered with AssetTypes by
// RegisterRenderAssetTypes() (call it once from the start-up table). A malformed description
// throws std::runtime_error naming the field; the loader logs it and the asset is none.
//
// Colours are [r, g, b] or [r, g, b, a] (0..1) or an HTML colour text (color.h).
//   {"type": "Texture2D", "width": 2, "height": 1, "format": "RGBA32" (default; Alpha8, R8,
//    RGB24, RGBAFloat), "mipmaps": false, "filterMode": "Point" | "Bilinear" (default) |
//    "Trilinear", "readable": true,
//    "color": <colour>            -- every pixel, or
//    "pixels": [<colour>, ...]}   -- width x height colours, bottom row first
//   {"type": "Sprite", "texture": "<Texture2D asset>", "rect": [x, y, w, h] (default: the whole
//    texture), "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
//   {"type": "Material", "shader": "Standard", "colors": {"_Color": <colour>},
//    "floats": {"_Glossiness": 0.5}, "vectors": {"_RippleSpeed": [x, y, z, w]},
//    "textures": {"_MainTex": "<Texture2D or RenderTexture asset>"}, "keywords": ["_EMISSION"]}
//   {"type": "RenderTexture", "width": 256, "height": 256, "depth": 24,
//    "format": "Default" | "ARGB32" | "ARGBHalf" | "ARGBFloat" | "R8", "filterMode": ...}
//   {"type": "Mesh", "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...] (optional, one per
//    vertex), "uv": [[u, v], ...] (optional, one per vertex), "triangles": [i0, i1, i2, ...]}
// A "name" field, when present, names the asset. The built-in primitive meshes
// ("Primitive/Box", ...; primitive_meshes.h) are registered here too.
namespace engine {

void RegisterRenderAssetTypes();

}  // namespace engine

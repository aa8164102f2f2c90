/*
 * Turns designer JSON into render assets: textures, sprites, materials, render textures and
 * meshes. RegisterRenderAssetTypes hands one Make function per type to AssetTypes, and the
 * primitive meshes are registered along with them. Each Make function reads its fields through the
 * small typed readers at the top, builds the asset and returns it to the caller, who owns it.
 * Sprites and materials look up the textures they name through the resolver. Bad data ends in
 * Fail, which throws a runtime_error that starts with the asset type, so no half-built asset is
 * returned.
 */
#include "engine/render/render_assets.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/asset.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using nlohmann::json;

// noreturn lets callers use a value right after a failed check, and lets ParseFilterMode end
// without a return statement.
[[noreturn]] void Fail(std::string_view type, const std::string& message) {
    throw std::runtime_error(std::string(type) + ": " + message);
}

// A null value counts as absent, so "rect": null gives the default just as leaving the key out
// does. The pointer refers into `d` and is valid only while `d` lives unchanged.
const json* Field(const json& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() || it->is_null() ? nullptr : &*it;
}

int RequiredInt(const json& d, const char* key, std::string_view type) {
    const json* v = Field(d, key);
    // A number written with a fraction is not an integer to the JSON library, so 64.0 is refused
    // as well.
    if (!v || !v->is_number_integer())
        Fail(type, std::string("\"") + key + "\" must be an integer");
    return v->get<int>();
}

// The fallback covers only an absent or null field. A value of the wrong type fails, so a typing
// mistake in the data does not silently become the default; the other Optional readers work the
// same way.
int OptionalInt(const json& d, const char* key, int fallback, std::string_view type) {
    const json* v = Field(d, key);
    if (!v) return fallback;
    if (!v->is_number_integer()) Fail(type, std::string("\"") + key + "\" must be an integer");
    return v->get<int>();
}

float OptionalFloat(const json& d, const char* key, float fallback, std::string_view type) {
    const json* v = Field(d, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(type, std::string("\"") + key + "\" must be a number");
    return v->get<float>();
}

bool OptionalBool(const json& d, const char* key, bool fallback, std::string_view type) {
    const json* v = Field(d, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(type, std::string("\"") + key + "\" must be true or false");
    return v->get<bool>();
}

std::string OptionalString(const json& d, const char* key, std::string fallback,
                           std::string_view type) {
    const json* v = Field(d, key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(type, std::string("\"") + key + "\" must be a text");
    return v->get<std::string>();
}

// Both counts are inclusive. `what` opens the error text, so callers pass the field's name with
// its quotes, and the message reads like: "rect" must be an array of 4 numbers.
std::vector<float> Numbers(const json& v, size_t min_count, size_t max_count, std::string_view type,
                           const std::string& what) {
    if (!v.is_array() || v.size() < min_count || v.size() > max_count)
        Fail(type, what + " must be an array of " + std::to_string(min_count) +
                       (min_count == max_count ? "" : " to " + std::to_string(max_count)) +
                       " numbers");
    std::vector<float> out;
    for (const json& n : v) {
        if (!n.is_number()) Fail(type, what + " must hold numbers only");
        out.push_back(n.get<float>());
    }
    return out;
}

// Accepts a colour text or an array of 3 or 4 numbers. [1, 0.5, 0] becomes (1, 0.5, 0, 1), opaque
// because alpha was left out. Array values are not limited to 0..1 here.
Color ParseColor(const json& v, std::string_view type, const std::string& what) {
    if (v.is_string()) {
        Color c;
        if (!ColorUtility::TryParseHtmlString(v.get<std::string>(), c))
            Fail(type, what + " \"" + v.get<std::string>() + "\" is not a colour");
        return c;
    }
    const auto n = Numbers(v, 3, 4, type, what);
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

FilterMode ParseFilterMode(const json& d, std::string_view type) {
    const std::string name = OptionalString(d, "filterMode", "Bilinear", type);
    if (name == "Point") return FilterMode::Point;
    if (name == "Bilinear") return FilterMode::Bilinear;
    if (name == "Trilinear") return FilterMode::Trilinear;
    Fail(type, "unknown filterMode \"" + name + "\"");
}

void NameFrom(const json& d, Asset& asset, std::string_view type) {
    const std::string name = OptionalString(d, "name", "", type);
    // An absent or empty name leaves the asset's name untouched.
    if (!name.empty()) asset.SetName(name);
}

std::unique_ptr<Asset> MakeTexture(const json& d, AssetResolver&) {
    constexpr std::string_view kType = "Texture2D";
    const int width = RequiredInt(d, "width", kType);
    const int height = RequiredInt(d, "height", kType);
    TextureFormat format = TextureFormat::RGBA32;
    const std::string format_name = OptionalString(d, "format", "RGBA32", kType);
    if (!ParseTextureFormat(format_name, format))
        Fail(kType, "unknown format \"" + format_name + "\"");
    std::unique_ptr<Texture2D> texture;
    // Only the constructor's invalid_argument is caught, to put the asset type in front of its
    // message. A Fail from OptionalBool inside the block is a runtime_error, which is not caught
    // here and so is not prefixed twice.
    try {
        texture = std::make_unique<Texture2D>(width, height, format,
                                              OptionalBool(d, "mipmaps", false, kType));
    } catch (const std::invalid_argument& e) {
        Fail(kType, e.what());
    }
    NameFrom(d, *texture, kType);
    texture->SetFilterMode(ParseFilterMode(d, kType));
    const json* color = Field(d, "color");
    const json* pixels = Field(d, "pixels");
    if (color && pixels) Fail(kType, "give either \"color\" or \"pixels\", not both");
    if (color) texture->Fill(ParseColor(*color, kType, "\"color\""));
    if (pixels) {
        // Widened before multiplying, since the product of two ints could overflow.
        const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height);
        if (!pixels->is_array() || pixels->size() != expected)
            Fail(kType, "\"pixels\" must hold " + std::to_string(expected) + " colours");
        std::vector<Color> colors;
        colors.reserve(expected);
        for (size_t i = 0; i < expected; ++i)
            colors.push_back(
                ParseColor((*pixels)[i], kType, "\"pixels\"[" + std::to_string(i) + "]"));
        texture->SetPixels(colors);
    }
    // Comes after Fill or SetPixels so that it applies the final pixels. The second argument is
    // the reverse of "readable": left out, the field counts as true and false is passed.
    texture->Apply(false, !OptionalBool(d, "readable", true, kType));
    return texture;
}

std::unique_ptr<Asset> MakeSprite(const json& d, AssetResolver& resolver) {
    constexpr std::string_view kType = "Sprite";
    const std::string texture_name = OptionalString(d, "texture", "", kType);
    if (texture_name.empty()) Fail(kType, "\"texture\" must name a Texture2D asset");
    // The cast gives null both for an unresolved name and for an asset of another class, so one
    // check covers the two. The sprite is given a plain pointer; this function does not own the
    // texture.
    auto* texture = dynamic_cast<Texture2D*>(resolver.Resolve(texture_name, Texture2D::kAssetType));
    if (!texture) Fail(kType, "texture \"" + texture_name + "\" is missing");
    // Without a "rect" the sprite covers the whole texture, so a 64 x 32 texture gives (0, 0, 64,
    // 32). A given rect is passed on as it stands, with only its count of numbers checked here.
    Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    if (const json* r = Field(d, "rect")) {
        const auto n = Numbers(*r, 4, 4, kType, "\"rect\"");
        rect = Rect(n[0], n[1], n[2], n[3]);
    }
    glm::vec2 pivot(0.5f);
    if (const json* p = Field(d, "pivot")) {
        const auto n = Numbers(*p, 2, 2, kType, "\"pivot\"");
        pivot = {n[0], n[1]};
    }
    std::unique_ptr<Sprite> sprite;
    try {
        sprite = std::make_unique<Sprite>(texture, rect, pivot,
                                          OptionalFloat(d, "pixelsPerUnit", 100.0f, kType));
    } catch (const std::invalid_argument& e) {
        Fail(kType, e.what());
    }
    NameFrom(d, *sprite, kType);
    return sprite;
}

const json& ObjectField(const json& d, const char* key, std::string_view type) {
    // Static because the function returns a reference, which would dangle with a local object. An
    // absent field then reads as an empty object, and the caller's loop simply does not run.
    static const json kEmpty = json::object();
    const json* v = Field(d, key);
    if (!v) return kEmpty;
    if (!v->is_object()) Fail(type, std::string("\"") + key + "\" must be an object");
    return *v;
}

std::unique_ptr<Asset> MakeMaterial(const json& d, AssetResolver& resolver) {
    constexpr std::string_view kType = "Material";
    auto material = std::make_unique<Material>(OptionalString(d, "shader", "Standard", kType));
    NameFrom(d, *material, kType);
    // Keys are property names and are passed to the material unchecked; only the values are
    // validated.
    for (const auto& [key, value] : ObjectField(d, "colors", kType).items())
        material->SetColor(key, ParseColor(value, kType, "colour \"" + key + "\""));
    for (const auto& [key, value] : ObjectField(d, "floats", kType).items()) {
        if (!value.is_number()) Fail(kType, "float \"" + key + "\" must be a number");
        material->SetFloat(key, value.get<float>());
    }
    for (const auto& [key, value] : ObjectField(d, "vectors", kType).items()) {
        // Missing components become 0, so [1, 2] is stored as (1, 2, 0, 0).
        const auto n = Numbers(value, 2, 4, kType, "vector \"" + key + "\"");
        material->SetVector(
            key, glm::vec4(n[0], n[1], n.size() > 2 ? n[2] : 0.0f, n.size() > 3 ? n[3] : 0.0f));
    }
    for (const auto& [key, value] : ObjectField(d, "textures", kType).items()) {
        if (!value.is_string()) Fail(kType, "texture \"" + key + "\" must name an asset");
        const std::string name = value.get<std::string>();
        // A material can show either kind of texture. The name is tried as a Texture2D first, and
        // as a RenderTexture only when that finds nothing.
        Asset* asset = resolver.Resolve(name, Texture2D::kAssetType);
        if (!asset) asset = resolver.Resolve(name, RenderTexture::kAssetType);
        auto* texture = dynamic_cast<Texture*>(asset);
        if (!texture) Fail(kType, "texture \"" + name + "\" for \"" + key + "\" is missing");
        material->SetTexture(key, texture);
    }
    if (const json* k = Field(d, "keywords")) {
        if (!k->is_array()) Fail(kType, "\"keywords\" must be an array of texts");
        for (const json& word : *k) {
            if (!word.is_string()) Fail(kType, "\"keywords\" must be an array of texts");
            material->EnableKeyword(word.get<std::string>());
        }
    }
    return material;
}

std::unique_ptr<Asset> MakeRenderTexture(const json& d, AssetResolver&) {
    constexpr std::string_view kType = "RenderTexture";
    RenderTextureFormat format = RenderTextureFormat::Default;
    const std::string format_name = OptionalString(d, "format", "Default", kType);
    if (!ParseRenderTextureFormat(format_name, format))
        Fail(kType, "unknown format \"" + format_name + "\"");
    std::unique_ptr<RenderTexture> target;
    try {
        // The size is required, while depth falls back to 24. As in MakeTexture, errors from the
        // field readers pass the catch below unchanged.
        target = std::make_unique<RenderTexture>(RequiredInt(d, "width", kType),
                                                 RequiredInt(d, "height", kType),
                                                 OptionalInt(d, "depth", 24, kType), format);
    } catch (const std::invalid_argument& e) {
        Fail(kType, e.what());
    }
    NameFrom(d, *target, kType);
    target->SetFilterMode(ParseFilterMode(d, kType));
    return target;
}

// A list of [x, y, z] (or [u, v]) points.
template <class V>
std::vector<V> Points(const json& d, const char* key, std::string_view type) {
    // V::length() sets both how many numbers an entry must have and how many are copied: 3 for
    // vec3, 2 for vec2. An absent field gives an empty list, which MakeMesh treats like an empty
    // array.
    std::vector<V> out;
    const json* v = Field(d, key);
    if (!v) return out;
    if (!v->is_array()) Fail(type, std::string("\"") + key + "\" must be an array");
    for (size_t i = 0; i < v->size(); ++i) {
        const auto n = Numbers((*v)[i], V::length(), V::length(), type,
                               std::string("\"") + key + "\"[" + std::to_string(i) + "]");
        V p;
        for (glm::length_t k = 0; k < V::length(); ++k)
            p[k] = n[static_cast<size_t>(k)];
        out.push_back(p);
    }
    return out;
}

std::unique_ptr<Asset> MakeMesh(const json& d, AssetResolver&) {
    constexpr std::string_view kType = "Mesh";
    auto mesh = std::make_unique<Mesh>();
    NameFrom(d, *mesh, kType);
    auto vertices = Points<glm::vec3>(d, "vertices", kType);
    auto normals = Points<glm::vec3>(d, "normals", kType);
    auto uv = Points<glm::vec2>(d, "uv", kType);
    // Taken before the vertices are moved into the mesh, as the checks below compare against it.
    // An absent normals or uv list is accepted, a list of another length is not.
    const size_t count = vertices.size();
    if (!normals.empty() && normals.size() != count)
        Fail(kType, "\"normals\" must hold one entry per vertex");
    if (!uv.empty() && uv.size() != count) Fail(kType, "\"uv\" must hold one entry per vertex");
    std::vector<int> triangles;
    if (const json* t = Field(d, "triangles")) {
        if (!t->is_array() || t->size() % 3 != 0)
            Fail(kType, "\"triangles\" must be an array of index triples");
        for (const json& index : *t) {
            // The type is tested first, and the range is compared in 64 bits before the value is
            // narrowed to int. With 3 vertices, 0 to 2 pass and 3 fails; with no vertices every
            // index fails, so only an empty list is accepted.
            if (!index.is_number_integer() || index.get<int64_t>() < 0 ||
                index.get<int64_t>() >= static_cast<int64_t>(count))
                Fail(kType,
                     "\"triangles\" must hold vertex indices below " + std::to_string(count));
            triangles.push_back(index.get<int>());
        }
    }
    // The vertices go in before the data that refers to them, and the optional lists are set only
    // when given.
    mesh->SetVertices(std::move(vertices));
    if (!normals.empty()) mesh->SetNormals(std::move(normals));
    if (!uv.empty()) mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace

// Each type is registered under its class's kAssetType, the same constants MakeSprite and
// MakeMaterial pass to the resolver, so those lookups and the factories agree on the names.
void RegisterRenderAssetTypes() {
    AssetTypes::Register(std::string(Mesh::kAssetType), MakeMesh);
    AssetTypes::Register(std::string(Texture2D::kAssetType), MakeTexture);
    AssetTypes::Register(std::string(Sprite::kAssetType), MakeSprite);
    AssetTypes::Register(std::string(Material::kAssetType), MakeMaterial);
    AssetTypes::Register(std::string(RenderTexture::kAssetType), MakeRenderTexture);
    RegisterPrimitiveMeshes();
}

}  // namespace engine

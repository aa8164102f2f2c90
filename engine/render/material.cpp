/*
 * Gives shader property names small integer ids and stores material values under those ids, in
 * separate maps for vectors, floats and textures. The name table is shared by the whole process,
 * so an id looked up once works with every material. Reading a value that was not set gives zero
 * or null and adds no entry. Materials made through New are owned by the render module, and
 * callers get a plain pointer.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/render/render_module.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    // Indexed by id. Appending to a deque does not move existing strings, so references returned
    // by PropertyName survive later registrations; a vector would break them.
    std::deque<std::string> names;  // stable references
};

// Built on first use, so ids can also be requested while other static objects are being
// initialised.
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& table = Names();
    auto it = table.ids.find(std::string(name));
    if (it != table.ids.end()) return it->second;
    // The size before appending becomes the id, so ids run 0, 1, 2 and names[id] finds the text.
    // Both containers must grow together.
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(table.names.back(), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    // Static so that the reference returned for an unknown id stays valid.
    static const std::string kUnknown;
    auto& table = Names();
    return id >= 0 && static_cast<size_t>(id) < table.names.size() ? table.names[id] : kUnknown;
}

Material::Material(std::string shader_name) : shader_name_(std::move(shader_name)) {}

Material* Material::New(std::string shader_name) {
    return Render::Module().Adopt(std::make_unique<Material>(std::move(shader_name)));
}

Material* Material::New(const Material& source) {
    return Render::Module().Adopt(std::make_unique<Material>(source));
}

// Tests for an entry, not its value: a float set to 0 or a texture set to null counts as present.
bool Material::HasProperty(int id) const {
    return vectors_.count(id) || floats_.count(id) || textures_.count(id);
}

// Colours share storage with vectors, so SetVector is visible here under the same id. An unset
// colour has alpha 0, unlike a default Color.
Color Material::GetColor(int id) const {
    const glm::vec4 v = GetVector(id);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetColor(int id, const Color& c) {
    vectors_[id] = glm::vec4(c.r, c.g, c.b, c.a);
}

glm::vec4 Material::GetVector(int id) const {
    auto it = vectors_.find(id);
    return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetVector(int id, const glm::vec4& v) {
    vectors_[id] = v;
}

float Material::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(int id, float v) {
    floats_[id] = v;
}

Texture* Material::GetTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.get();
}

void Material::SetTexture(int id, Texture* t) {
    textures_[id] = Ref<Texture>(t);
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps each keyword in the list once, so enabling it twice needs only one disable.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Replaces the values instead of merging them: properties and keywords that only this material had
// are lost. The shader name is not changed.
void Material::CopyPropertiesFromMaterial(const Material& source) {
    vectors_ = source.vectors_;
    floats_ = source.floats_;
    textures_ = source.textures_;
    keywords_ = source.keywords_;
}

}  // namespace engine

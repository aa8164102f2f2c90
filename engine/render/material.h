#pragma once
// Materials, headless: a shader name plus named properties (colours, floats, vectors, textures)
// and shader keywords. No shader code exists, so a material has exactly the properties that have
// been given a value (from its description or by a setter); HasProperty tells which.
// - Colours and vectors share one slot per name, as on a device: SetColor("_X") then
//   GetVector("_X") reads the colour as (r, g, b, a), and the other way round.
// - Reading a property that has no value gives zero (clear colour, 0, zero vector, none).
// - color() / mainTexture() are "_Color" / "_MainTex".
// Property names map to stable integer ids (Shader::PropertyToID) for callers that cache them.
// Sharing rules between renderers are in renderer.h.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/base/asset.h"
#include "engine/render/color.h"

namespace engine {

class Texture;

class Shader {
public:
    // The same name always gives the same id within a run; distinct names distinct ids.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);
};

class Material final : public Asset {
public:
    static constexpr std::string_view kAssetType = "Material";

    explicit Material(std::string shader_name = "Standard");
    // A copy: same shader, properties and keywords; a new identity with the same name.
    Material(const Material& source) = default;
    // Made at run time, owned by the world's render module until destroyed.
    static Material* New(std::string shader_name = "Standard");
    static Material* New(const Material& source);

    std::string_view AssetType() const override { return kAssetType; }
    const std::string& shaderName() const { return shader_name_; }
    void SetShaderName(std::string name) { shader_name_ = std::move(name); }

    bool HasProperty(std::string_view name) const {
        return HasProperty(Shader::PropertyToID(name));
    }
    bool HasProperty(int id) const;

    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetColor(std::string_view name, const Color& c) {
        SetColor(Shader::PropertyToID(name), c);
    }
    void SetColor(int id, const Color& c);

    glm::vec4 GetVector(std::string_view name) const {
        return GetVector(Shader::PropertyToID(name));
    }
    glm::vec4 GetVector(int id) const;
    void SetVector(std::string_view name, const glm::vec4& v) {
        SetVector(Shader::PropertyToID(name), v);
    }
    void SetVector(int id, const glm::vec4& v);

    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);

    Texture* GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    Texture* GetTexture(int id) const;
    void SetTexture(std::string_view name, Texture* t) {
        SetTexture(Shader::PropertyToID(name), t);
    }
    void SetTexture(int id, Texture* t);

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Enabled keywords in the order they were first enabled.
    const std::vector<std::string>& keywords() const { return keywords_; }

    // Takes every property and keyword of `source`; the shader name stays.
    void CopyPropertiesFromMaterial(const Material& source);

private:
    std::string shader_name_;
    std::unordered_map<int, glm::vec4> vectors_;
    std::unordered_map<int, float> floats_;
    std::unordered_map<int, Ref<Texture>> textures_;
    std::vector<std::string> keywords_;
};

}  // namespace engine

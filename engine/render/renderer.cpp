/*
 * Keeps a renderer's material slots and makes private copies on demand. The shared calls read or
 * replace slots as they are; material() and materials() go through InstanceFor, which swaps a
 * slot's material for a copy recorded in instances_. That list decides which copies this renderer
 * hands out again and destroys at its end. Mesh renderers also enter and leave the module's
 * registry as they are activated and deactivated.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/base/world.h"
#include "engine/render/render_module.h"

namespace engine {

// instances_ is left out: the new renderer's slots point at the same materials, but it doesn't own
// the other's copies, so its first material() call makes one of its own.
Renderer::Renderer(const Renderer& other)
    : Component(other), slots_(other.slots_), sorting_order_(other.sorting_order_) {}

Renderer::~Renderer() {
    // Memory of the copies is the render module's; only their identity ends here.
    for (auto& ref : instances_)
        if (Material* m = ref.get()) m->MarkDestroyed();
}

Material* Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_[0].get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (slots_.empty()) {
        slots_.emplace_back(material);
    } else {
        slots_[0] = Ref<Material>(material);
    }
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(slots_.size());
    for (const auto& ref : slots_)
        out.push_back(ref.get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    slots_.assign(materials.begin(), materials.end());
}

bool Renderer::OwnsMaterial(const Material* material) const {
    if (!material) return false;
    return std::any_of(instances_.begin(), instances_.end(),
                       [&](const Ref<Material>& r) { return r.get() == material; });
}

Material* Renderer::InstanceFor(size_t slot) {
    // With one slot, asking for slot 2 grows the list to three and leaves slot 1 empty.
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Material* current = slots_[slot].get();
    if (current && OwnsMaterial(current)) return current;
    Material* copy = current ? Material::New(*current) : Material::New();
    copy->SetName((current ? current->name() : std::string("Default-Material")) + " (Instance)");
    instances_.emplace_back(copy);
    slots_[slot] = Ref<Material>(copy);
    return copy;
}

Material* Renderer::material() {
    return InstanceFor(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // At least one, so a renderer without slots still yields a default material.
    const size_t count = std::max<size_t>(slots_.size(), 1);
    for (size_t i = 0; i < count; ++i)
        out.push_back(InstanceFor(i));
    return out;
}

void Renderer::DestroyInstances() {
    for (auto& ref : instances_)
        if (Material* m = ref.get()) World::Current().DestroyImmediate(m);
    instances_.clear();
}

void Renderer::OnDestroyed() {
    DestroyInstances();
}

void MeshRenderer::OnActivated() {
    Render::Module().meshRenderers().Add(this);
}

void MeshRenderer::OnDeactivated() {
    Render::Module().meshRenderers().Remove(this);
}

}  // namespace engine

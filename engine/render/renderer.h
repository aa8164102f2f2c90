#pragma once
// Renderers: components that show something with one or more material slots.
//
// Shared versus instance materials:
// - sharedMaterial / sharedMaterials are the assets in the slots. Changing a shared material
//   changes every renderer that uses it.
// - material() / materials() give this renderer its own copy: on first access of a slot whose
//   material is not already this renderer's own copy, the slot's material is copied (named
//   "<name> (Instance)"), the copy replaces it in the slot, and the copy is returned; later
//   calls return the same copy. sharedMaterial then reads that copy too. An empty slot gets a
//   new "Default-Material (Instance)", so material() never gives none.
// - The copies belong to the renderer and are destroyed with it. A copy of the renderer (a
//   template instance) starts with the same slot materials and makes copies of its own.
// The cameras' software pass into render targets draws only SpriteRenderers (sprite.h); the
// picture painter of the window front end (engine/display) draws meshes, lines, sprites and
// particles, from the render module's registries that these renderers join while active.
// Designer fields of every renderer: "materials" (the slots: Material asset names, null for an
// empty slot) and "sortingOrder". A MeshRenderer has only these; its mesh is the "mesh" field of
// the MeshFilter on the same object (mesh.h).
#include <vector>

#include "engine/base/component.h"
#include "engine/data/fields.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Component {
    RW_COMPONENT("Engine.Renderer")
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    Material* sharedMaterial() const;
    // The material in slot `index` (none for an empty slot or past the last one).
    Material* sharedMaterialAt(size_t index) const {
        return index < slots_.size() ? slots_[index].get() : nullptr;
    }
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    size_t materialCount() const { return slots_.size(); }

    Material* material();
    std::vector<Material*> materials();
    // True when `material` is one of this renderer's own copies.
    bool OwnsMaterial(const Material* material) const;

    int sortingOrder() const { return sorting_order_; }
    void SetSortingOrder(int order) { sorting_order_ = order; }

    void OnDestroyed() override;

private:
    Material* InstanceFor(size_t slot);
    void DestroyInstances();

    std::vector<Ref<Material>> slots_;
    std::vector<Ref<Material>> instances_;  // copies this renderer made (not copied with it)
    int sorting_order_ = 0;

public:
    RW_KEYED_FIELD_TABLE(Renderer, void, RW_FIELD_KEY(Renderer, "materials", slots_),
                         RW_FIELD_KEY(Renderer, "sortingOrder", sorting_order_))
};

// Drawn (engine/display) with the mesh of the MeshFilter on the same object, sub-mesh i with
// material slot i (the last slot when there are fewer), while enabled on an active object.
class MeshRenderer : public Renderer {
    RW_COMPONENT("Engine.MeshRenderer")

    void OnActivated() override;
    void OnDeactivated() override;
};

}  // namespace engine

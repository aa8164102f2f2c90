#pragma once
// Scene objects: a name, a tag, a layer (0..31), an active-self switch, hide flags, a transform
// and an ordered list of components. Objects live in a scene (or in the persistent scene once
// made persistent); template objects are assets that live in no scene and never become active
// in the hierarchy. Creation, activation and destruction follow the rules in component.h.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/component.h"
#include "engine/base/transform.h"

namespace engine {

class Scene;

enum HideFlags : uint32_t {
    kHideNone = 0,
    kHideInHierarchy = 1u << 0,
    kHideInInspector = 1u << 1,
    kDontSave = 1u << 2,
};

class Object final : public EngineObject {
public:
    // Creates an active top-level object in the scene that new objects currently go to: the
    // scene being integrated, else the active scene, else the first scene about to load.
    static Object* Create(std::string name = "GameObject");
    // Creates a template (asset) object: in no scene, never active in the hierarchy.
    static Object* CreateTemplate(std::string name);

    ~Object() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    uint32_t hideFlags() const { return hide_flags_; }
    void SetHideFlags(uint32_t flags) { hide_flags_ = flags; }

    bool activeSelf() const { return active_self_; }
    // Between the start of its destruction and its end (its components' OnDestroyed run then).
    bool isBeingDestroyed() const { return destroying_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    bool isTemplate() const { return is_template_; }
    // Objects and components share one counter: a later object has a higher number.
    uint64_t creationOrder() const { return sequence_; }
    // The scene of this object's root (the persistent scene for persistent objects); none for
    // templates.
    Scene* scene() const;
    bool isPersistent() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ComponentTypeInfo::Of<T>());
        return raw;
    }
    // Adds a component made elsewhere (designer data); `type` describes its concrete type. A none
    // component, or one whose most derived type is not `type`'s, throws std::invalid_argument
    // and adds nothing.
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentTypeInfo& type);

    // First component of type T (a class or an interface it implements), in component order.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) {
        if (!include_inactive && !activeInHierarchy() && !is_template_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, include_inactive);
        return out;
    }
    // Self first, then ancestors.
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Bumped whenever any object gains or loses a component; never 0.
    static uint64_t componentsStamp();

private:
    friend class World;
    friend class Transform;
    friend class RootList;
    explicit Object(std::string name);
    static void ComponentsChanged();
    void Attach(std::unique_ptr<Component> component, const ComponentTypeInfo& type);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool include_inactive) {
        if (!include_inactive && !activeInHierarchy() && !is_template_) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, include_inactive);
    }

    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint32_t hide_flags_ = kHideNone;
    bool active_self_ = true;
    bool is_template_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;  // meaningful on top-level objects; children follow their root
    uint64_t sequence_ = 0;   // creation order
    size_t store_index_ = 0;  // position in the world's object store
    size_t root_slot_ = 0;    // position in its scene's root list while top-level
};

}  // namespace engine

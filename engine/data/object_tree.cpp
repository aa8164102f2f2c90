/*
 * Turns JSON object nodes into live objects in two passes. Build creates an object, its components
 * and its children recursively, records their ids in `ids_` and queues each component's "fields"
 * in `pending_`. ReadFields then works through that queue with the complete id table, so it has to
 * run after the last Build call. The queue points into the parsed JSON, which must therefore stay
 * alive and unchanged until ReadFields is done. Errors are counted per FieldReader and added to
 * `errors_`, so each reader's count has to be added exactly once.
 */
#include "engine/data/object_tree.h"

#include "engine/base/euler.h"
#include "engine/data/fields.h"
#include "engine/data/project_settings.h"

namespace engine {
namespace {

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    for (auto k : keys)
        if (k == key) return true;
    return false;
}

}  // namespace

// Works out the parent's path for error messages by walking up to the root and putting each name
// in front: for a parent "Panel" below "Window" it goes from "Panel" to "Window/Panel". Depth
// starts at 0 for this node, however deep the parent itself lies.
Object* ObjectTreeBuilder::Build(const DataJson& node, Object* parent,
                                 std::string_view forced_name) {
    std::string parent_path;
    if (parent) {
        for (Transform* t = &parent->transform(); t; t = t->parent())
            parent_path = t->gameObject().name() + (parent_path.empty() ? "" : "/" + parent_path);
    }
    return BuildNode(node, parent, parent_path, 0, forced_name);
}

// Creates the node's object, applies its own members, then recurses into the children. Null comes
// back only when the node is not a JSON object or lies too deep; any other fault still yields an
// object.
Object* ObjectTreeBuilder::BuildNode(const DataJson& node, Object* parent,
                                     const std::string& parent_path, int depth,
                                     std::string_view forced_name) {
    // The node's own name is not known yet, so early errors name the parent; SetSubject switches
    // to the full path once the name is read. This reader gets no id table, because references are
    // not resolved in this pass.
    FieldReader r(file_, parent_path.empty() ? "top level" : "object '" + parent_path + "'");
    if (!node.is_object()) {
        r.Error("an object must be a JSON object");
        ++errors_;
        return nullptr;
    }
    // Bounds the recursion, so a deeply nested file cannot exhaust the stack. The first node has
    // depth 0, so one at depth 128 is still built and its children at 129 are reported and left
    // out.
    if (depth > kMaxDepth) {
        r.Error("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        ++errors_;
        return nullptr;
    }
    std::string name = "GameObject";
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) {
            name = it->get<std::string>();
        } else {
            FieldReader::Scope scope(r, "name");
            r.Error("must be a string");
        }
    }
    // Applied after "name" has been read, so a "name" of the wrong type is reported even when the
    // forced name wins.
    if (!forced_name.empty()) name = std::string(forced_name);
    const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    r.SetSubject("object '" + path + "'");

    Object* object = templates_ ? Object::CreateTemplate(name) : Object::Create(name);
    if (parent) object->transform().SetParent(&parent->transform(), false);
    // The object takes its id before its components and children do, so when an id is repeated
    // within the subtree the outer object keeps it.
    RegisterId(node, object, r);

    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!IsOneOf(it.key(), {"name", "id", "tag", "layer", "active", "transform", "components",
                                "children"})) {
            FieldReader::Scope scope(r, it.key());
            r.Error("no such object member");
        }
    }
    ReadTagAndLayer(node, *object, r);
    if (auto it = node.find("active"); it != node.end()) {
        FieldReader::Scope scope(r, "active");
        // Starts as true because ReadValue leaves the variable alone on null or a bad value, which
        // makes the object active in those cases.
        bool active = true;
        ReadValue(*it, active, r);
        object->SetActive(active);
    }
    if (auto it = node.find("transform"); it != node.end()) ReadTransform(*it, *object, r);
    if (auto it = node.find("components"); it != node.end()) BuildComponents(*it, *object, path, r);
    // Added before the children are built, as they use readers of their own and add their own
    // counts. An error found from here on must go through another reader and be counted by hand,
    // as the "children" check does.
    errors_ += r.errorCount();

    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            FieldReader cr(file_, "object '" + path + "'");
            FieldReader::Scope scope(cr, "children");
            cr.Error("must be an array of objects");
            ++errors_;
        } else {
            // A child that cannot be built is skipped and its siblings still load. Children get no
            // forced name, so that applies to the top node alone.
            for (const auto& child : *it)
                BuildNode(child, object, path, depth + 1, {});
        }
    }
    return object;
}

// Maps an id to its element for the second pass. The first holder keeps a repeated id; the later
// element is still built but cannot be referenced by it. An id that BuildComponents mapped to null
// also counts as used.
void ObjectTreeBuilder::RegisterId(const DataJson& node, EngineObject* element, FieldReader& r) {
    auto it = node.find("id");
    if (it == node.end()) return;
    FieldReader::Scope scope(r, "id");
    if (!it->is_number_integer()) return r.Error("must be a whole number");
    const int64_t id = it->get<int64_t>();
    if (ids_.count(id)) return r.Error("id " + std::to_string(id) + " is used twice in this file");
    ids_[id] = element;
}

// An unknown tag is reported but still set, whereas an unknown layer leaves the object's layer
// unchanged. Tags are checked only when a project is loaded; Current() returns a usable reference
// either way.
void ObjectTreeBuilder::ReadTagAndLayer(const DataJson& node, Object& object, FieldReader& r) {
    const bool has_project = ProjectSettings::HasCurrent();
    const ProjectSettings& project = ProjectSettings::Current();
    if (auto it = node.find("tag"); it != node.end()) {
        FieldReader::Scope scope(r, "tag");
        if (!it->is_string()) {
            r.Error("must be a string");
        } else {
            const std::string tag = it->get<std::string>();
            if (has_project && !project.HasTag(tag))
                r.Error("tag '" + tag + "' is not one of the project's tags");
            object.SetTag(tag);
        }
    }
    if (auto it = node.find("layer"); it != node.end()) {
        FieldReader::Scope scope(r, "layer");
        if (it->is_string()) {
            const int index = project.LayerIndex(it->get_ref<const std::string&>());
            if (index < 0) {
                r.Error("layer '" + it->get<std::string>() +
                        "' is not one of the project's layers");
            } else {
                object.SetLayer(index);
            }
        } else {
            // Starting from the current layer means a null sets the same layer again. The range is
            // checked only if the read reported nothing, so a value of the wrong kind gives one
            // error, not two. A layer of 32 is reported and the old one stays.
            int layer = object.layer();
            const int before = r.errorCount();
            ReadValue(*it, layer, r);
            if (r.errorCount() == before) {
                if (layer < 0 || layer > 31) {
                    r.Error("must be a layer number 0..31 or a layer name");
                } else {
                    object.SetLayer(layer);
                }
            }
        }
    }
}

// Handles each member by itself, so a bad position does not keep the rotation or scale from being
// applied. Members that are absent keep the values the new object has.
void ObjectTreeBuilder::ReadTransform(const DataJson& j, Object& object, FieldReader& r) {
    FieldReader::Scope scope(r, "transform");
    if (!j.is_object()) return r.Error("must be an object with position, rotation and scale");
    Transform& t = object.transform();
    for (auto it = j.begin(); it != j.end(); ++it) {
        FieldReader::Scope member(r, it.key());
        glm::vec3 value{0.0f};
        if (it.key() == "position") {
            value = t.localPosition();
        } else if (it.key() == "scale") {
            value = t.localScale();
        } else if (it.key() != "rotation") {
            r.Error("no such transform member (position, rotation, scale)");
            continue;
        }
        const int before = r.errorCount();
        ReadValue(it.value(), value, r);
        // Null has to be skipped explicitly: ReadValue reports no error for it, and for "rotation"
        // the zero start value would then overwrite the current rotation.
        if (r.errorCount() != before || it.value().is_null()) continue;
        if (it.key() == "position") t.SetLocalPosition(value);
        if (it.key() == "rotation") t.SetLocalRotation(EulerDegreesToQuat(value));
        if (it.key() == "scale") t.SetLocalScale(value);
    }
}

// Creates and attaches the components in list order and sets id and enabled state, but only queues
// their fields. Unknown members are reported without dropping the component; a missing or unknown
// type drops it.
void ObjectTreeBuilder::BuildComponents(const DataJson& list, Object& object,
                                        const std::string& path, FieldReader& r) {
    FieldReader::Scope scope(r, "components");
    if (!list.is_array()) return r.Error("must be an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        FieldReader::Scope index(r, i);
        const DataJson& node = list[i];
        if (!node.is_object()) {
            r.Error("a component must be an object with a \"type\"");
            continue;
        }
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!IsOneOf(it.key(), {"type", "id", "enabled", "fields"})) {
                FieldReader::Scope key(r, it.key());
                r.Error("no such component member (type, id, enabled, fields)");
            }
        }
        auto type = node.find("type");
        std::shared_ptr<const ComponentTypeEntry> entry;
        {
            FieldReader::Scope key(r, "type");
            if (type == node.end() || !type->is_string()) {
                r.Error("must name the component type");
            } else if (!(entry = ComponentTypes::Find(type->get_ref<const std::string&>()))) {
                r.Error("unknown component type '" + type->get<std::string>() + "'");
            }
        }
        if (!entry) {
            // References to it read none; the fault is reported once, here.
            auto id = node.find("id");
            // The count check keeps an element already registered under this id from being
            // replaced by null, which would break the references to it.
            if (id != node.end() && id->is_number_integer() && !ids_.count(id->get<int64_t>()))
                ids_[id->get<int64_t>()] = nullptr;
            continue;
        }
        std::unique_ptr<Component> created;
        try {
            created = entry->create();
        } catch (const std::exception& e) {
            r.Error(std::string("could not be created: ") + e.what());
            continue;
        }
        // Ownership moves to the object here; the raw pointer is used only for the rest of this
        // step, and the queue holds a Ref instead.
        Component* component = object.AddComponent(std::move(created), *entry->info);
        RegisterId(node, component, r);
        if (auto it = node.find("enabled"); it != node.end()) {
            FieldReader::Scope key(r, "enabled");
            bool enabled = true;
            ReadValue(*it, enabled, r);
            component->SetEnabled(enabled);
        }
        // Absent or null "fields" queue nothing, so the component keeps its defaults and
        // read_fields is not called for it.
        auto fields = node.find("fields");
        if (fields != node.end() && !fields->is_null())
            pending_.push_back({Ref<Component>(component), entry, &*fields,
                                "object '" + path + "' (" + entry->full_name + ")"});
    }
}

// Takes the queue into a local first, so a second call does not read the same fields again and the
// loop does not depend on `pending_` staying unchanged. The clear() is needed because a moved-from
// vector has no guaranteed content.
void ObjectTreeBuilder::ReadFields() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        Component* component = p.component.get();
        // The Ref yields null if the component no longer exists by the time its turn comes, for
        // instance when reading an earlier one's fields removed it.
        if (!component) continue;
        // Passing `ids_` lets this reader resolve references by id. All nodes are registered by
        // now, so a component of the first object may refer to the last one.
        FieldReader r(file_, p.subject, &ids_);
        p.type->read_fields(*component, *p.fields, r);
        errors_ += r.errorCount();
    }
}

// True means the bytes had the shape of a scene file, not that it was free of faults: unknown
// members and errors inside the objects are reported and the result is still true. A file without
// "objects" is an empty scene.
bool BuildSceneObjects(std::string_view bytes, std::string_view file) {
    auto json = ParseDesignerJson(bytes, file);
    if (!json) return false;
    FieldReader r(std::string(file), {});
    if (!json->is_object()) {
        r.Error("a scene file must be an object with \"objects\"");
        return false;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it.key() != "objects") {
            FieldReader::Scope scope(r, it.key());
            r.Error("no such scene member (objects)");
        }
    }
    auto objects = json->find("objects");
    if (objects == json->end()) return true;
    if (!objects->is_array()) {
        FieldReader::Scope scope(r, "objects");
        r.Error("must be an array of objects");
        return false;
    }
    // One builder serves all root nodes, so ids must be unique across the whole file and fields
    // can refer to objects under another root. For that, ReadFields has to wait until the loop has
    // built every root.
    ObjectTreeBuilder builder(std::string(file), /*templates=*/false);
    for (const auto& node : *objects)
        builder.Build(node, nullptr);
    builder.ReadFields();
    return true;
}

}  // namespace engine

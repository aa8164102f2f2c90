#pragma once
// Object trees of template and scene files.
//
// An object node:
//     {
//       "name": "Window", "id": 1, "tag": "Untagged", "layer": 5 | "UI", "active": true,
//       "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//       "components": [
//         {"type": "Qorv.QorvCore.QorvUiToggle", "id": 2, "enabled": true,
//          "fields": {"handleState": [{"target": 1, "operation": "SetActive", "dynamic": true}]}}
//       ],
//       "children": [ ...object nodes... ]
//     }
// Every member is optional. The transform is local (rotation in Euler degrees, engine/base/
// euler.h). "type" is a full or short name from ComponentTypes; "fields" follow the type's
// field table (fields.h). "id"s are local to the file and shared by objects and components;
// references in fields use them. A template file is one object node (the root takes the
// template's name); a scene file is {"objects": [ ...root nodes... ]}.
//
// Faults (an unknown member, type or field, a bad value, a duplicate id, an unknown tag or
// layer) are one error line each, naming file, object and field; that piece is left out or at
// its default and the rest is built. References to a component that could not be built read
// none without a second line.
//
// Building is two passes: every object and component first (so references may point forward),
// then every component's fields. Scene objects are built while the World holds lifecycle calls
// back (SceneSource::Build); template objects never get them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/component_types.h"
#include "engine/data/field_context.h"

namespace engine {

class ObjectTreeBuilder {
public:
    ObjectTreeBuilder(std::string file, bool templates)
        : file_(std::move(file)), templates_(templates) {}

    // Pass one for a node and its subtree, under `parent` (none: top level). A non-empty
    // `forced_name` names the node's object instead of its "name". None when the node is not an
    // object at all (reported).
    Object* Build(const DataJson& node, Object* parent, std::string_view forced_name = {});
    // Pass two: the fields of every component built so far.
    void ReadFields();

    int errorCount() const { return errors_; }
    const LocalIds& ids() const { return ids_; }

private:
    struct Pending {
        Ref<Component> component;
        std::shared_ptr<const ComponentTypeEntry> type;
        const DataJson* fields;
        std::string subject;
    };
    static constexpr int kMaxDepth = 128;

    Object* BuildNode(const DataJson& node, Object* parent, const std::string& parent_path,
                      int depth, std::string_view forced_name);
    void ReadTransform(const DataJson& j, Object& object, FieldReader& r);
    void ReadTagAndLayer(const DataJson& node, Object& object, FieldReader& r);
    void BuildComponents(const DataJson& list, Object& object, const std::string& path,
                         FieldReader& r);
    void RegisterId(const DataJson& node, EngineObject* element, FieldReader& r);

    std::string file_;
    bool templates_;
    LocalIds ids_;
    std::vector<Pending> pending_;
    int errors_ = 0;
};

// Builds the objects of a scene file's bytes into the scene being built. False (one error line
// naming `file`) when the bytes are not a scene file; faults inside are reported one by one.
bool BuildSceneObjects(std::string_view bytes, std::string_view file);

}  // namespace engine

// The engine's designer component types, as a level file places them: every type registered by
// the default modules loads its fields from JSON and writes them back the same, faulty values are
// one error line each with the rest loading, and a scene built from data delivers contacts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/spline_path.h"
#include "engine/audio/audio_source.h"
#include "engine/data/component_types.h"
#include "engine/data/object_tree.h"
#include "engine/data/project_settings.h"
#include "engine/data/resources_module.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/virtual_camera.h"
#include "tests/support/content_folder.h"
#include "tests/support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using Json = nlohmann::json;

// Records trigger contacts of its object as "<Enter|Stay|Exit>(<other object>)".
class ContactLog : public engine::Component {
    RW_COMPONENT("Tests.Designer.ContactLog")
    ContactLog() = default;
    // Copies the component part but leaves calls out, so a copy starts with an empty log.
    // Declaring this constructor removes the implicit default one, hence the explicit default
    // above.
    ContactLog(const ContactLog& other) : Component(other) {}
    // Grows with every contact call until a test clears it.
    std::vector<std::string> calls;
    void OnContactEnter(engine::Collider& other) override { Record("Enter", other); }
    void OnContactStay(engine::Collider& other) override { Record("Stay", other); }
    void OnContactExit(engine::Collider& other) override { Record("Exit", other); }

private:
    // The name logged is that of the object owning the other collider, so a worker entering gives
    // "Enter(Worker)" in the zone's log.
    void Record(const char* call, engine::Collider& other) {
        calls.push_back(std::string(call) + "(" + other.gameObject().name() + ")");
    }
};

// A game-side component with a layer mask, as the zones and the worker's search hold one.
class MaskProbe : public engine::Component {
    RW_COMPONENT("Tests.Designer.MaskProbe")
    engine::LayerMask mask;
    // A plain neighbour to mask, used to show that it still loads when the mask is refused.
    int count = 0;
    RW_FIELDS(MaskProbe, mask, count)
};

// Boots a world on a temporary content folder and offers two helpers: BuildProbe loads one
// component from JSON, and WrittenFields writes that same component back. Tests of whole scenes
// write their own level file and load it through the world instead.
class DesignerTypesTest : public rwtest::EngineTest {
protected:
    // The order matters: the asset files and settings are in place and the two test components are
    // registered before Boot runs, so whatever starts with the world finds them.
    void SetUp() override {
        // The position in the layers list is the layer number: UI is 5, Player 8, Interactable 9
        // and Zone 10. A mask of Player and Zone is therefore (1 << 8) | (1 << 10) = 1280. Level
        // is listed as a scene here, but its file is written by the tests that load it.
        const std::string project = R"({"scenes": ["Empty", "Level"],
            "layers": ["Default", "", "", "", "", "UI", "", "", "Player", "Interactable", "Zone"]})";
        Write("project.json", project);
        Write("scenes/Empty.json", R"({"objects": []})");
        Write("assets/Clip.json", R"({"type": "AudioClip", "length": 0.5})");
        Write("assets/Mixer.json", R"({"type": "AudioMixerGroup"})");
        Write("assets/Tex.json", R"({"type": "Texture2D", "width": 4, "height": 4})");
        // Refers to the texture by asset name, so loading Icon also depends on Tex.json.
        Write("assets/Icon.json", R"({"type": "Sprite", "texture": "Tex"})");
        Write("assets/Mat.json", R"({"type": "Material"})");
        // Two triangles sharing the edge between vertices 1 and 2, which gives the 4 vertices and
        // 6 indices that the MeshFilter case expects.
        Write("assets/Quad.json", R"({"type": "Mesh",
            "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]],
            "uv": [[0, 0], [1, 0], [0, 1], [1, 1]], "triangles": [0, 2, 1, 2, 3, 1]})");
        auto settings = engine::ProjectSettings::Parse(project, "project.json");
        // A failed parse ends SetUp here, before settings is dereferenced, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(settings);
        world().SetBuildList(settings->scenes);
        world().FindModule<engine::ResourcesModule>()->SetProject(*settings);
        // Registered by hand because these types belong to the test; the JSON then names them by
        // the short name given here.
        engine::ComponentTypes::Register<ContactLog>("ContactLog");
        engine::ComponentTypes::Register<MaskProbe>("MaskProbe");
        world().Boot({});
    }
    // The world goes while its content folder is still there.
    void TearDown() override { world_.reset(); }

    void Write(const std::string& relative, const std::string& text) {
        content_.Write(relative, text);
    }

    // An object "Probe" (id 1) with one component of `type` (id 3) and a child "Target" (id 2),
    // built as a template from `file`.
    engine::Object* BuildProbe(const std::string& type, const Json& fields,
                               const std::string& file = "probe.json") {
        // The ids are fixed so that rows can refer to them: "follow": 2 means the Target child,
        // and WrittenFields looks up the component under 3.
        const Json node = {
            {"name", "Probe"},
            {"id", 1},
            {"components", Json::array({{{"type", type}, {"id", 3}, {"fields", fields}}})},
            {"children", Json::array({{{"name", "Target"}, {"id", 2}}})}};
        // The builder stays in a member because its id table is needed again when the fields are
        // written back. emplace replaces the builder of an earlier call.
        builder_.emplace(file, /*templates=*/true);
        engine::Object* root = builder_->Build(node, nullptr);
        // Fields are read in a second pass, after the whole tree exists. A reference from the
        // root's component to the child, such as id 2, could not be resolved while the root is
        // still being built.
        builder_->ReadFields();
        return root;
    }

    // The fields of the probe's component as written back, with the file's ids for references.
    Json WrittenFields(const std::string& type) {
        auto entry = engine::ComponentTypes::Find(type);
        // BuildProbe gives id 3 to the component, which is what makes this downcast valid. It must
        // have run first, as builder_ is empty until then.
        auto* component = static_cast<engine::Component*>(builder_->ids().at(3));
        engine::FieldWriter writer("probe");
        // Searches the builder's table by address, so a reference is written with the same number
        // the input used. Anything outside the table yields nullopt.
        writer.localId = [this](const engine::EngineObject& o) -> std::optional<int64_t> {
            for (const auto& [id, element] : builder_->ids())
                if (element == &o) return id;
            return std::nullopt;
        };
        // Going through text turns the writer's result into the Json type that the tests compare
        // with.
        return Json::parse(entry->write_fields(*component, writer).dump());
    }

    rwtest::ContentFolder content_{"rw-designer"};
    // Empty until BuildProbe fills it; the test bodies also read its error count.
    std::optional<engine::ObjectTreeBuilder> builder_;
};

// Throws instead of using ASSERT, because GoogleTest's fatal assertions only work in functions
// returning void. The exception still fails the running test, and no null pointer is dereferenced.
template <class T>
T& Get(engine::Object& o) {
    T* c = o.GetComponent<T>();
    if (!c) throw std::runtime_error("missing component");
    return *c;
}

// One component type with a JSON value for its fields and a check of the loaded result.
struct TypeCase {
    std::string name;
    // Either a short name or a full one: the box row uses "Engine.Physics.BoxCollider", the others
    // their short names.
    std::string type;
    std::string fields;
    // Reads the values through the component's getters. This catches a field stored in the wrong
    // member, which a pure round trip could miss.
    std::function<void(engine::Object&)> check;
};

// GoogleTest uses this to print the parameter, so a failure shows the component type.
std::ostream& operator<<(std::ostream& os, const TypeCase& c) {
    return os << c.type;
}

// The same numbers as followOffset in the VirtualCamera row; the two must be changed together.
const glm::vec3 kTargetOffset{0, 8, -6};

// A row has to list every field its type writes, since the test compares the number of keys. Its
// fractions, such as 0.25 or 7.5, are exact in binary, so a trip through float does not change
// them; 0.1 would come back slightly different.
std::vector<TypeCase> TypeCases() {
    using namespace engine;
    return {
        {"Rigidbody", "Rigidbody", R"({"isKinematic": true, "useGravity": false})",
         [](Object& o) {
             EXPECT_TRUE(Get<Rigidbody>(o).isKinematic());
             EXPECT_FALSE(Get<Rigidbody>(o).useGravity());
         }},
        {"SphereCollider", "SphereCollider",
         R"({"center": [0, 1, 0], "isTrigger": true, "radius": 0.75})",
         [](Object& o) {
             auto& c = Get<SphereCollider>(o);
             EXPECT_EQ(c.center(), glm::vec3(0, 1, 0));
             EXPECT_TRUE(c.isTrigger());
             EXPECT_EQ(c.radius(), 0.75f);
         }},
        {"BoxCollider", "Engine.Physics.BoxCollider",
         R"({"center": [1, 0, 0], "isTrigger": true, "size": [3, 2, 3]})",
         [](Object& o) {
             auto& c = Get<BoxCollider>(o);
             EXPECT_EQ(c.center(), glm::vec3(1, 0, 0));
             EXPECT_EQ(c.size(), glm::vec3(3, 2, 3));
         }},
        {"CapsuleCollider", "CapsuleCollider",
         R"({"center": [0, 1, 0], "isTrigger": false, "radius": 0.25, "height": 1.5,
             "direction": "Z"})",
         [](Object& o) {
             auto& c = Get<CapsuleCollider>(o);
             // The getters must see the numbers unscaled, and direction is given by its enum name.
             EXPECT_EQ(c.radius(), 0.25f);
             EXPECT_EQ(c.height(), 1.5f);
             EXPECT_EQ(c.direction(), CapsuleAxis::Z);
         }},
        {"ParticleSystem", "ParticleSystem",
         R"({"duration": 0.25, "loop": false, "playOnAwake": false, "startLifetime": 0.5,
             "simulationSpeed": 2, "useUnscaledTime": true, "startColor": [1, 0.5, 0, 0.75],
             "startSize": 0.5})",
         [](Object& o) {
             auto& p = Get<ParticleSystem>(o);
             EXPECT_EQ(p.duration(), 0.25f);
             EXPECT_FALSE(p.loop());
             EXPECT_FALSE(p.playOnAwake());
             EXPECT_EQ(p.startLifetime(), 0.5f);
             EXPECT_EQ(p.simulationSpeed(), 2.0f);
             EXPECT_TRUE(p.useUnscaledTime());
             // The four numbers are red, green, blue and alpha in that order, so 0.75 is the
             // alpha.
             EXPECT_EQ(p.startColor(), Color(1, 0.5f, 0, 0.75f));
             EXPECT_EQ(p.startSize(), 0.5f);
         }},
        {"LineRenderer", "LineRenderer",
         R"({"materials": ["Mat"], "sortingOrder": 3, "useWorldSpace": false, "loop": true,
             "startWidth": 0.25, "endWidth": 0.5, "startColor": [1, 0, 0, 1],
             "endColor": [0, 0, 1, 0.5], "positions": [[0, 0, 1], [1, 0, 0], [0, 0, -1]]})",
         [](Object& o) {
             auto& l = Get<LineRenderer>(o);
             EXPECT_FALSE(l.useWorldSpace());
             EXPECT_TRUE(l.loop());
             EXPECT_EQ(l.startWidth(), 0.25f);
             EXPECT_EQ(l.endWidth(), 0.5f);
             EXPECT_EQ(l.endColor(), Color(0, 0, 1, 0.5f));
             // The order of the points is part of the data, as it decides the shape of the line.
             EXPECT_THAT(l.positions(),
                         ElementsAre(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)));
             // An ASSERT inside this lambda leaves only the lambda. That is enough to protect the
             // next line from a null pointer, while the test body carries on.
             ASSERT_NE(l.sharedMaterial(), nullptr);
             EXPECT_EQ(l.sharedMaterial()->name(), "Mat");
             EXPECT_EQ(l.sortingOrder(), 3);
         }},
        {"SpriteRenderer", "SpriteRenderer",
         R"({"materials": [], "sortingOrder": 2, "sprite": "Icon", "color": [0.5, 0.5, 0.5, 1],
             "flipX": true, "flipY": true})",
         [](Object& o) {
             auto& s = Get<SpriteRenderer>(o);
             ASSERT_NE(s.sprite(), nullptr);
             EXPECT_EQ(s.sprite()->name(), "Icon");
             EXPECT_EQ(s.color(), Color(0.5f, 0.5f, 0.5f, 1));
             EXPECT_TRUE(s.flipX());
             EXPECT_TRUE(s.flipY());
         }},
        {"MeshRenderer", "MeshRenderer", R"({"materials": ["Mat", null], "sortingOrder": -1})",
         [](Object& o) {
             auto& r = Get<MeshRenderer>(o);
             // The null entry counts as a slot, so there are two materials, with the second one
             // null.
             EXPECT_EQ(r.materialCount(), 2u);
             EXPECT_EQ(r.sharedMaterials()[1], nullptr);
             EXPECT_EQ(r.sortingOrder(), -1);
         }},
        {"MeshFilter", "MeshFilter", R"({"mesh": "Quad"})",
         [](Object& o) {
             Mesh* mesh = Get<MeshFilter>(o).sharedMesh();
             ASSERT_NE(mesh, nullptr);
             EXPECT_EQ(mesh->vertexCount(), 4);
             EXPECT_EQ(mesh->triangles().size(), 6u);
         }},
        {"VirtualCamera", "VirtualCamera",
         R"({"priority": 5, "follow": 2, "lookAt": 2, "followOffset": [0, 8, -6]})",
         [](Object& o) {
             // Both references use id 2, the Target child, so they must resolve to the very same
             // object.
             auto& v = Get<VirtualCamera>(o);
             EXPECT_EQ(v.priority(), 5);
             ASSERT_NE(v.follow(), nullptr);
             EXPECT_EQ(v.follow()->name(), "Target");
             EXPECT_EQ(v.lookAt(), v.follow());
             EXPECT_EQ(v.followOffset(), kTargetOffset);
         }},
        {"CameraBrain", "CameraBrain", R"({})",
         [](Object& o) { EXPECT_NE(o.GetComponent<CameraBrain>(), nullptr); }},
        {"Camera", "Camera",
         R"({"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1], "depth": 2,
             "cullingMask": 256, "orthographic": true, "orthographicSize": 7.5,
             "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 500})",
         [](Object& o) {
             auto& c = Get<Camera>(o);
             EXPECT_EQ(c.clearFlags(), CameraClearFlags::SolidColor);
             // 256 is 1 << 8, the bit of the Player layer. This field is given and written back as
             // a number, whereas MaskProbe uses layer names.
             EXPECT_EQ(c.cullingMask(), 256u);
             EXPECT_TRUE(c.orthographic());
             EXPECT_EQ(c.orthographicSize(), 7.5f);
             EXPECT_EQ(c.farClipPlane(), 500.0f);
         }},
        {"AudioSource", "AudioSource",
         R"({"clip": "Clip", "volume": 0.5, "pitch": 1.5, "loop": true, "mute": true,
             "playOnAwake": false, "spatialBlend": 0.25, "panStereo": -0.5,
             "ignoreListenerPause": true, "outputAudioMixerGroup": "Mixer"})",
         [](Object& o) {
             // The clip and the mixer group are given by asset name, so both must have been found
             // among the files written in SetUp.
             auto& a = Get<AudioSource>(o);
             ASSERT_NE(a.clip(), nullptr);
             EXPECT_EQ(a.clip()->length(), 0.5f);
             EXPECT_EQ(a.volume(), 0.5f);
             EXPECT_EQ(a.pitch(), 1.5f);
             EXPECT_TRUE(a.loop());
             EXPECT_FALSE(a.playOnAwake());
             EXPECT_EQ(a.panStereo(), -0.5f);
             EXPECT_NE(a.outputAudioMixerGroup(), nullptr);
         }},
        {"SplinePath", "SplinePath",
         R"({"spline": {"closed": false, "points": [[0, 0, 0], [0, 0, 4]]}})",
         [](Object& o) {
             auto& s = Get<SplinePath>(o);
             // The points lie 4 units apart on a straight line. Evaluate(2.0f) gives z = 2, half
             // way, so its argument is a distance along the path and not a share from 0 to 1. The
             // tolerance allows for a numerically computed length.
             EXPECT_NEAR(s.Length(), 4.0f, 1e-4f);
             EXPECT_NEAR(s.Evaluate(2.0f).position.z, 2.0f, 1e-4f);
         }},
        {"MaskProbe", "MaskProbe", R"({"mask": ["Player", "Zone"], "count": 2})",
         [](Object& o) { EXPECT_EQ(Get<MaskProbe>(o).mask, LayerMask((1u << 8) | (1u << 10))); }},
    };
}

class DesignerTypeTable : public DesignerTypesTest,
                          public ::testing::WithParamInterface<TypeCase> {};

// Builds the probe, expects no error from either the builder or the log, runs the row's own check,
// then writes the component back and compares it with the input.
TEST_P(DesignerTypeTable, EveryFieldLoadsWithoutAnErrorAndWritesBackTheSame) {
    const TypeCase& c = GetParam();
    const Json fields = Json::parse(c.fields);
    engine::Object* probe = BuildProbe(c.type, fields);
    ASSERT_NE(probe, nullptr);
    // Looks at both counts, since an error logged by something other than the builder would not
    // show in the builder's own.
    EXPECT_EQ(builder_->errorCount(), 0);
    EXPECT_EQ(log().ErrorCount(), 0u)
        << ::testing::PrintToString(log().Texts(engine::LogLevel::Error));
    c.check(*probe);

    const Json written = WrittenFields(c.type);
    // Equal sizes together with the loop below prove that both have the same keys: the loop finds
    // each input key, and the size leaves no room for an extra one.
    EXPECT_EQ(written.size(), fields.size()) << written.dump();
    // An absent key yields a null Json here, which differs from the row's value and fails with the
    // type and key in the message.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        EXPECT_EQ(written.value(it.key(), Json()), it.value()) << c.type << "." << it.key();
}

// The row's name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, DesignerTypeTable, ::testing::ValuesIn(TypeCases()),
                         [](const auto& info) { return info.param.name; });

// One faulty field, mostly beside a good one, with the exact error expected. Here message is
// compared in full, not as a fragment.
struct FaultCase {
    std::string name;
    std::string type;
    std::string fields;
    std::string field;                           // the field the error line names
    std::string message;                         // its message
    std::function<void(engine::Object&)> check;  // the faulty field kept, the rest loaded
};

// Prints the row's name rather than its type, because several rows share a type.
std::ostream& operator<<(std::ostream& os, const FaultCase& c) {
    return os << c.name;
}

// A refused value leaves the field as it was before the load, so the checks name the component's
// own starting values. A second field set away from its default shows that reading went on after
// the fault.
std::vector<FaultCase> FaultCases() {
    using namespace engine;
    return {
        {"NegativeRadius", "SphereCollider", R"({"radius": -1, "isTrigger": true})", "radius",
         "must not be negative",
         [](Object& o) {
             // 0.5 is the radius the collider starts with; -1 is neither stored nor turned into 0
             // or 1.
             EXPECT_EQ(Get<SphereCollider>(o).radius(), 0.5f);
             EXPECT_TRUE(Get<SphereCollider>(o).isTrigger());
         }},
        {"BoxSizeOfWrongKind", "BoxCollider", R"({"size": "big", "isTrigger": true})", "size",
         "must be an array of 3 numbers",
         [](Object& o) { EXPECT_EQ(Get<BoxCollider>(o).size(), glm::vec3(1.0f)); }},
        {"UnknownCapsuleAxis", "CapsuleCollider", R"({"direction": "W", "height": 3})", "direction",
         "unknown value 'W' (one of X, Y, Z)",
         [](Object& o) {
             // The axis stays at Y after an unknown name. The next row covers the numeric form,
             // where 0, 1 and 2 are accepted and 7 gets a message of its own.
             EXPECT_EQ(Get<CapsuleCollider>(o).direction(), CapsuleAxis::Y);
             EXPECT_EQ(Get<CapsuleCollider>(o).height(), 3.0f);
         }},
        {"CapsuleAxisOutOfRange", "CapsuleCollider", R"({"direction": 7})", "direction",
         "must be X, Y or Z (0, 1 or 2)",
         [](Object& o) { EXPECT_EQ(Get<CapsuleCollider>(o).direction(), CapsuleAxis::Y); }},
        {"KinematicAsNumber", "Rigidbody", R"({"isKinematic": 1, "useGravity": false})",
         "isKinematic", "must be true or false",
         [](Object& o) {
             // The number 1 is not taken as true, so isKinematic keeps its false.
             EXPECT_FALSE(Get<Rigidbody>(o).isKinematic());
             EXPECT_FALSE(Get<Rigidbody>(o).useGravity());
         }},
        {"NegativeDuration", "ParticleSystem", R"({"duration": -2, "loop": false})", "duration",
         "must not be negative",
         [](Object& o) {
             // The duration stays at its starting value of 5 seconds, while loop changes to false.
             EXPECT_EQ(Get<ParticleSystem>(o).duration(), 5.0f);
             EXPECT_FALSE(Get<ParticleSystem>(o).loop());
         }},
        {"NegativeParticleSize", "ParticleSystem", R"({"startSize": -1, "loop": false})",
         "startSize", "must not be negative",
         [](Object& o) {
             EXPECT_EQ(Get<ParticleSystem>(o).startSize(), 0.25f);
             EXPECT_FALSE(Get<ParticleSystem>(o).loop());
         }},
        {"VolumeAboveOne", "AudioSource", R"({"volume": 2, "loop": true})", "volume",
         "must lie within 0..1",
         [](Object& o) {
             // The volume is 1 after the refusal, so the 2 from the file has not reached the
             // source.
             EXPECT_EQ(Get<AudioSource>(o).volume(), 1.0f);
             EXPECT_TRUE(Get<AudioSource>(o).loop());
         }},
        {"LinePointOfTwoNumbers", "LineRenderer", R"({"positions": [[0, 0]], "loop": true})",
         "positions[0]", "must be an array of 3 numbers",
         [](Object& o) { EXPECT_TRUE(Get<LineRenderer>(o).loop()); }},
        {"FollowIdNotInTheFile", "VirtualCamera", R"({"follow": 99, "priority": 4})", "follow",
         "no object or component with id 99",
         [](Object& o) {
             // An id that is not in the file leaves the reference null, and the priority beside it
             // still loads.
             EXPECT_EQ(Get<VirtualCamera>(o).follow(), nullptr);
             EXPECT_EQ(Get<VirtualCamera>(o).priority(), 4);
         }},
        {"UnknownClearFlags", "Camera", R"({"clearFlags": "Sky", "depth": 3})", "clearFlags",
         "unknown value 'Sky' (one of Skybox, SolidColor, Depth, Nothing)",
         [](Object& o) { EXPECT_EQ(Get<Camera>(o).depth(), 3.0f); }},
        {"UnknownLayerName", "MaskProbe", R"({"mask": ["Player", "Water"], "count": 2})", "mask[1]",
         "layer 'Water' is not one of the project's layers",
         [](Object& o) {
             // One unknown name refuses the whole mask. Player is a valid layer, but its bit 256
             // must not be set on its own, because half a mask would silently match the wrong
             // objects.
             EXPECT_EQ(Get<MaskProbe>(o).mask, LayerMask());
             EXPECT_EQ(Get<MaskProbe>(o).count, 2);
         }},
        {"BrainHasNoFields", "CameraBrain", R"({"priority": 1})", "priority", "no such field",
         [](Object& o) { EXPECT_NE(o.GetComponent<CameraBrain>(), nullptr); }},
    };
}

class DesignerFaultTable : public DesignerTypesTest,
                           public ::testing::WithParamInterface<FaultCase> {};

// Compares the complete error line, so a change in the wording, the path or the order of its parts
// shows up here.
TEST_P(DesignerFaultTable, IsOneErrorLineNamingFileObjectAndFieldAndTheRestLoads) {
    const FaultCase& c = GetParam();
    // The file name is only a label for the messages; the JSON is handed over directly and no such
    // file is written.
    engine::Object* probe = BuildProbe(c.type, Json::parse(c.fields), "levels/Faulty.json");
    ASSERT_NE(probe, nullptr);
    // The error line gives the full type name, while the rows use the short one, so it is looked
    // up in the registry.
    const std::string full_name = engine::ComponentTypes::Find(c.type)->full_name;
    // ElementsAre with a single entry also demands that there is no second error. For the first
    // row the line ends in "field 'radius': must not be negative".
    EXPECT_THAT(log().Texts(engine::LogLevel::Error),
                ElementsAre("Designer data: levels/Faulty.json: object 'Probe' (" + full_name +
                            "), field '" + c.field + "': " + c.message));
    c.check(*probe);
}

INSTANTIATE_TEST_SUITE_P(Faults, DesignerFaultTable, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) { return info.param.name; });

// Takes the path a game takes, from a scene file through the world, to show that faults in one
// object stop neither its other components nor the next object.
TEST_F(DesignerTypesTest, FaultyComponentsLeaveTheRestOfTheSceneLoaded) {
    // Holds two faults: a size with one negative part, and a layer name the project does not have.
    // Each gives one error, which makes the 2 expected below.
    Write("scenes/Level.json", R"({"objects": [
        {"name": "Zone", "layer": "Zone", "components": [
            {"type": "BoxCollider", "fields": {"size": [3, -2, 3], "isTrigger": true}},
            {"type": "MaskProbe", "fields": {"mask": ["Nowhere"]}}]},
        {"name": "Worker", "layer": "Player", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}}]}]})");
    world().LoadSceneAsync("Level");
    // The load is asynchronous, so a frame has to run before the scene and its objects can be
    // looked up.
    Frame();
    ASSERT_NE(world().FindScene("Level"), nullptr);
    EXPECT_EQ(log().ErrorCount(), 2u)
        << ::testing::PrintToString(log().Texts(engine::LogLevel::Error));
    engine::Object* zone = world().FindObject("Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->GetComponent<engine::BoxCollider>()->isTrigger());
    // The negative y refuses the whole vector: the size stays at 1, 1, 1 instead of taking the two
    // valid 3s.
    EXPECT_EQ(zone->GetComponent<engine::BoxCollider>()->size(), glm::vec3(1.0f));
    ASSERT_NE(world().FindObject("Worker"), nullptr);
    EXPECT_EQ(world().FindObject("Worker")->GetComponent<engine::SphereCollider>()->radius(), 0.5f);
}

TEST_F(DesignerTypesTest, KinematicSphereMovedIntoADesignerTriggerBoxDeliversTheContactCalls) {
    // The trigger box has no Rigidbody; the moving sphere carries the kinematic one. The worker
    // starts at z = -4, clear of the zone, so the first contact can only come from a later move.
    Write("scenes/Level.json", R"({"objects": [
        {"name": "Zone", "layer": "Zone", "transform": {"position": [0, 0, 0]}, "components": [
            {"type": "BoxCollider", "fields": {"size": [3, 2, 3], "isTrigger": true}},
            {"type": "ContactLog"}]},
        {"name": "Worker", "layer": "Player", "transform": {"position": [0, 0, -4]},
         "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "SphereCollider", "fields": {"radius": 0.5}}]}]})");
    world().LoadSceneAsync("Level");
    Frame(0.02);
    // Stops here if the level did not load cleanly, since the next lines use the found objects
    // without checking them for null.
    ASSERT_EQ(log().ErrorCount(), 0u)
        << ::testing::PrintToString(log().Texts(engine::LogLevel::Error));
    auto* zone = world().FindObject("Zone")->GetComponent<ContactLog>();
    auto* body = world().FindObject("Worker")->GetComponent<engine::Rigidbody>();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(body, nullptr);

    // One unit per physics step along +z: outside at z -4 and -3, touching the box (its face at
    // -1.5, the sphere's reach 0.5) from z -2 to 2, outside again at 3.
    std::vector<std::vector<std::string>> per_step;
    // Seven moves, from z = -3 to 3. Each pass clears the log, asks for the move, runs a frame and
    // stores the calls, so every entry holds the calls of one step only.
    for (int z = -3; z <= 3; ++z) {
        zone->calls.clear();
        body->MovePosition({0, 0, static_cast<float>(z)});
        Frame(0.02);
        per_step.push_back(zone->calls);
    }
    using Calls = std::vector<std::string>;
    // At z = -3 the sphere reaches -2.5 and stays short of the face at -1.5, so there is no call.
    // At -2 it reaches exactly -1.5, and touching already counts as Enter. The steps at -1, 0, 1
    // and 2 give one Stay each, the last again by mere touch. At 3 its near side is at 2.5, which
    // gives Exit without another Stay.
    EXPECT_THAT(per_step, ElementsAre(Calls{}, Calls{"Enter(Worker)"}, Calls{"Stay(Worker)"},
                                      Calls{"Stay(Worker)"}, Calls{"Stay(Worker)"},
                                      Calls{"Stay(Worker)"}, Calls{"Exit(Worker)"}));
}

}  // namespace

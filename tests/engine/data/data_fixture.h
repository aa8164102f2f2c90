/*
 * Supplies components and assets whose field lists range over scalars, enums, nested structs,
 * lists, references, curves, splines and designer events. Members left out of RW_FIELDS, such as
 * counters and call logs, are observations for the tests to read and are not part of the data.
 * Methods named in RW_BINDABLE are the operations that listeners in the data can call.
 */
#pragma once
// Designer-data test types and a fixture with a temporary content folder.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/data/field_asset.h"
#include "engine/data/fields.h"
#include "engine/events/designer_event.h"
#include "tests/support/content_folder.h"
#include "tests/support/engine_fixture.h"

namespace datatest {

enum class Kind { None, Wood, Stone };
// Only Kind gets a table of names. Unnamed has none, so Mover carries one enum field of each sort.
RW_ENUM_NAMES(Kind, None, Wood, Stone)
enum class Unnamed : uint8_t { A, B };

// Has no field list of its own, unlike Waypoint. Equality is exact for each float, and alpha
// starts at 1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Waypoint {
    glm::vec2 at{0.0f};
    double wait = 0.0;
    std::vector<int> marks;
    engine::Ref<engine::Object> marker;
    int restored = 0;  // not a field: counts OnAfterRestore
    void OnAfterRestore() { ++restored; }
    RW_FIELDS(Waypoint, at, wait, marks, marker)
};

// keyData/valueData lists mirror a map around storing and restoring; hooks are private.
class Inventory {
public:
    // Not in the field list: the map reaches the data only through the two lists below, so changes
    // to it are stored by OnBeforeStore.
    std::map<std::string, int> items;

private:
    std::vector<std::string> keyData;
    std::vector<int> valueData;
    void OnBeforeStore() {
        // Both lists are emptied first, or a second store would append every entry again.
        keyData.clear();
        valueData.clear();
        for (auto& [k, v] : items) {
            keyData.push_back(k);
            valueData.push_back(v);
        }
    }
    void OnAfterRestore() {
        items.clear();
        // Stops at the shorter list, so three keys with two values give two items and the third
        // key is dropped. If a key is repeated, its last value stays.
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i)
            items[keyData[i]] = valueData[i];
    }
    RW_FIELDS(Inventory, keyData, valueData)
};

// The field list leaves out opened, which only counts the calls of OpenWindow.
class GameSettings : public engine::Asset {
    RW_ASSET_TYPE("GameSettings")
    std::vector<std::string> gameScenes;
    engine::Ref<engine::Object> overlayTemplate;
    engine::Ref<engine::Asset> extra;
    engine::DesignerEvent<> onReady;
    int opened = 0;
    void OpenWindow() { ++opened; }
    RW_FIELDS(GameSettings, gameScenes, overlayTemplate, extra, onReady)
    RW_BINDABLE(GameSettings, OpenWindow)
};

class Palette : public engine::Asset {
    RW_ASSET_TYPE("Palette")
    engine::Ref<GameSettings> settings;
    std::vector<Rgba> colours;
    glm::vec4 tint{1.0f};
    RW_FIELDS(Palette, settings, colours, tint)
};

class Mover : public engine::Component {
    RW_COMPONENT("Tests.Data.Mover")
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    glm::vec3 offset{0.0f};
    // The first number is w, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    Kind kind = Kind::None;
    Unnamed unnamed = Unnamed::A;
    Rgba colour;
    engine::Ref<engine::Object> target;
    // Refers to the class still being defined, so Ref has to work with an incomplete type here.
    engine::Ref<Mover> peer;
    engine::TransformRef anchor;
    std::vector<engine::Ref<engine::Object>> points;
    std::vector<Waypoint> waypoints;
    engine::Ref<GameSettings> settings;
    engine::DesignerEvent<bool> onToggle;
    Inventory inventory;

    // Lifecycle observations.
    bool target_known_at_created = false;
    std::vector<std::string> toggles;
    // Remembers whether target was already set when the creation call ran, which tells a test if
    // fields were read before it.
    void OnCreated() override { target_known_at_created = static_cast<bool>(target); }
    // Only logs the call and leaves the field flag as it was. Bump, by contrast, changes count,
    // which is a field.
    void SetFlag(bool on) { toggles.push_back(on ? "on" : "off"); }
    void Bump() { ++count; }

    RW_FIELDS(Mover, flag, count, speed, label, offset, turn, kind, unnamed, colour, target, peer,
              anchor, points, waypoints, settings, onToggle, inventory)
    RW_BINDABLE(Mover, SetFlag, Bump)
};

class FastMover : public Mover {
    RW_COMPONENT("Tests.Data.FastMover")
    float boost = 2.0f;
    // Lists only the field that FastMover adds and names Mover as the base.
    RW_FIELDS_BASE(FastMover, Mover, boost)
};

// Curves, splines and events carrying an object or a transform.
class Carrier : public engine::Component {
    RW_COMPONENT("Tests.Data.Carrier")
    engine::AnimationCurve scaleCurve;
    engine::Spline route;
    engine::DesignerEvent<> onArrive;
    // Passes a transform with each Raise, while onArrive passes nothing and its listeners need a
    // fixed argument.
    engine::DesignerEvent<engine::Transform*> onPass;

    std::vector<std::string> calls;
    void MoveTo(engine::Transform* target) { calls.push_back("MoveTo(" + NameOf(target) + ")"); }
    // Logs through the object's transform, so both operations print the same name for one object.
    // A null parent gives "Drop(none)".
    void Drop(engine::Object* parent) {
        calls.push_back("Drop(" + NameOf(parent ? &parent->transform() : nullptr) + ")");
    }

    RW_FIELDS(Carrier, scaleCurve, route, onArrive, onPass)
    RW_BINDABLE(Carrier, MoveTo, Drop)

private:
    static std::string NameOf(engine::Transform* t) { return t ? t->gameObject().name() : "none"; }
};

// A component with no field table.
class Marker : public engine::Component {
    RW_COMPONENT("Tests.Data.Marker")
};

void RegisterTestTypes();

class DataTest : public rwtest::EngineTest {
protected:
    void SetUp() override;
    // Writes <content>/<relative>.
    void Write(const std::string& relative, const std::string& text);
    std::string Path(const std::string& relative) const;
    void Install();
    size_t Errors() const { return log_->ErrorCount(); }
    std::vector<std::string> ErrorLines() const;
    bool HasError(const std::string& fragment) const;
    // The test framework makes a new fixture object for each test, so each test has its own folder
    // object, ready before SetUp runs.
    rwtest::ContentFolder content_{"rw-data"};
};

}  // namespace datatest

#pragma once
// Bindings and control schemes of an action asset, as written in its JSON description.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/control_path.h"
#include "engine/input/input_processing.h"

namespace engine {

struct InputBinding {
    std::string name;  // composite part name ("up") or the composite's own name
    std::string id;
    std::string path;          // device path, or the composite's name for a composite head
    std::string interactions;  // kept as written
    std::string processors;    // kept as written
    std::string groups;        // ";"-separated binding groups
    std::string action;        // the action's name (or id) in the same map
    bool isComposite = false;
    bool isPartOfComposite = false;

    std::vector<std::string> groupList() const;
    bool InGroup(std::string_view group) const;
};

struct InputDeviceRequirement {
    std::string devicePath;  // e.g. "<Keyboard>"
    bool isOptional = false;
    bool isOR = false;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<InputDeviceRequirement> devices;
};

namespace detail {

// What a binding means once read: its controls, parsed processors and interaction, and for
// composites their kind and parts. Built when the asset loads.
struct ResolvedBinding {
    std::vector<ControlRef> controls;  // plain bindings and composite parts
    std::vector<NamedCall> processors;
    std::vector<NamedCall> interactions;
    std::optional<InteractionRule> press;
    CompositeKind composite = CompositeKind::None;  // composite heads
    int compositeMode = 0;
    CompositePart part = CompositePart::None;  // composite parts
    int head = -1;                             // composite parts: index of their head
    int actionIndex = -1;                      // in the map; -1 when unresolved
};

}  // namespace detail
}  // namespace engine

#pragma once
// The framework's designer-wirable one-argument events. Each is the engine's designer event
// (engine/events/designer_event.h) under the framework's own name, adding nothing: designer-set
// listeners come from scene or asset data, code adds and removes listeners at run time
// (RemoveAllListeners removes only the code-added ones), and Raise(value) calls every listener
// with the value, an empty string included. Main thread only.
//
// As designer fields they read and write exactly like the engine event they derive from.
#include <string>

#include "engine/data/fields.h"
#include "engine/events/designer_event.h"

class QorvEventHandleBool : public engine::DesignerEvent<bool> {
public:
    using DesignerEvent::DesignerEvent;
};

class QorvEventHandleFloat : public engine::DesignerEvent<float> {
public:
    using DesignerEvent::DesignerEvent;
};

class QorvEventHandleString : public engine::DesignerEvent<std::string> {
public:
    using DesignerEvent::DesignerEvent;
};

namespace engine {

template <>
struct FieldCodec<::QorvEventHandleBool> : FieldCodec<DesignerEvent<bool>> {};
template <>
struct FieldCodec<::QorvEventHandleFloat> : FieldCodec<DesignerEvent<float>> {};
template <>
struct FieldCodec<::QorvEventHandleString> : FieldCodec<DesignerEvent<std::string>> {};

}  // namespace engine

#pragma once
// The worker's tools: at most one tool model shown at a time, the one bound to a resource type.
//
// InstrumentView, on each tool model: its designer type "_resourceType", Type(), Show() and
// Hide() (activate and deactivate the model's object).
//
// Instrument, on the worker:
// - Init(): builds the type -> view table from "_instrumentViews" in list order and hides every
//   view. A second view of a type already taken is one error line and is left out (the first
//   stays); a none entry is one error line.
// - Change(type): when no tool is shown, shows the tool of `type`; when one is shown, nothing
//   changes, even for another type.
// - SetActiveInstrument(type): shows the tool of `type` and makes it the active one. A type
//   without a view is one error line and shows nothing.
// - Hide(): hides the shown tool, if any.
#include <map>
#include <vector>

#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "game/resource_type.h"

namespace Qorv_Rillwright::Scripts::Logic::Instruments {

class InstrumentView : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Instruments.InstrumentView")

    Common::ResourceType Type() const { return _resourceType; }
    void Show();
    void Hide();

    Common::ResourceType _resourceType = Common::ResourceType::None;
    RW_FIELDS(InstrumentView, _resourceType)
};

class Instrument : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Instruments.Instrument")

    using ResourceType = Common::ResourceType;

    void Init();
    void Change(ResourceType type);
    void SetActiveInstrument(ResourceType type);
    void Hide();

    // The tool shown now; none when no tool is shown.
    InstrumentView* activeInstrument() const { return _activeInstrument.get(); }

    std::vector<engine::Ref<InstrumentView>> _instrumentViews;

private:
    std::map<ResourceType, engine::Ref<InstrumentView>> _instrumentByType;
    engine::Ref<InstrumentView> _activeInstrument;

public:
    RW_FIELDS(Instrument, _instrumentViews)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Instruments

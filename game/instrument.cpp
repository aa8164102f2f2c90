/*
 * Keeps a table from resource type to tool view and one handle to the view on show. Init has to
 * run before Change or SetActiveInstrument, since both reach views only through the table it
 * fills. The handle decides whether Change acts and which view Hide switches off.
 */
#include "game/instrument.h"

#include <string>

#include "engine/base/log.h"
#include "engine/base/object.h"

namespace Qorv_Rillwright::Scripts::Logic::Instruments {
namespace {

std::string TypeText(Common::ResourceType type) {
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace

void InstrumentView::Show() {
    gameObject().SetActive(true);
}

void InstrumentView::Hide() {
    gameObject().SetActive(false);
}

void Instrument::Init() {
    _instrumentByType.clear();
    _activeInstrument = nullptr;
    for (size_t i = 0; i < _instrumentViews.size(); ++i) {
        InstrumentView* view = _instrumentViews[i].get();
        if (view == nullptr) {
            engine::Log::Error("Instrument on '" + gameObject().name() + "': tool view " +
                               std::to_string(i) + " is none");
            continue;
        }
        // try_emplace leaves an existing entry untouched. A repeated view is logged but still
        // reaches Hide() below, so it does not stay visible beside the kept one.
        if (!_instrumentByType.try_emplace(view->Type(), view).second)
            engine::Log::Error("Instrument on '" + gameObject().name() + "': tool view '" +
                               view->gameObject().name() + "' repeats type " +
                               TypeText(view->Type()) + "; the first view of it is kept");
        view->Hide();
    }
}

void Instrument::Change(ResourceType type) {
    if (!_activeInstrument) SetActiveInstrument(type);
}

// Replaces the handle without hiding the previous view, so call Hide first when a tool is out;
// Change only gets here with none shown.
void Instrument::SetActiveInstrument(ResourceType type) {
    auto it = _instrumentByType.find(type);
    InstrumentView* view = it == _instrumentByType.end() ? nullptr : it->second.get();
    if (view == nullptr) {
        engine::Log::Error("Instrument on '" + gameObject().name() + "': no tool for type " +
                           TypeText(type));
        return;
    }
    _activeInstrument = view;
    view->Show();
}

void Instrument::Hide() {
    InstrumentView* view = _activeInstrument.get();
    if (view == nullptr) return;
    view->Hide();
    _activeInstrument = nullptr;
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Instruments

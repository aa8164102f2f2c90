#pragma once
// The stock HUD: one bar object and one counter text per stock item, both indexed by the item's
// index in the carried stock (Storage). Storage shows and hides the bars and writes the texts;
// this component only holds the designer's references.
#include <vector>

#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/ui/text.h"

namespace Qorv_Rillwright::Scripts {

class ScoreManager : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.ScoreManager")

    std::vector<engine::Ref<engine::Object>> BarResources;
    std::vector<engine::Ref<engine::Text>> TextResources;

    // The bar and text of item `index`; none when the HUD has no (live) entry there.
    engine::Object* Bar(size_t index) const;
    engine::Text* Text(size_t index) const;

    RW_FIELDS(ScoreManager, BarResources, TextResources)
};

}  // namespace Qorv_Rillwright::Scripts

#pragma once
// Registration of the UI area's designer types, called once from the start-up table:
// component types (full names "Engine.UI.<Type>" and the short names RectTransform, Canvas,
// CanvasGroup, Image, Text, Button, Toggle, ToggleGroup, EventSystem), the bindable operations
// of Button (Click) and Toggle (Click, SetIsOn), and the "FontAsset" asset type.
namespace engine {

void RegisterUiTypes();

}  // namespace engine

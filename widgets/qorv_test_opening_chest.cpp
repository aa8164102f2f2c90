/*
 * Creates a chest timer at start and, on a key press, hands it a random entry of `chests`, which
 * AddElement refuses if null.
 */
#include "widgets/qorv_test_opening_chest.h"

#include "engine/input/input.h"
#include "engine/math/random.h"

void QorvTestOpeningChest::OnStarted() {
    chestTest.Emplace(content.get(), prefab.get());
}

void QorvTestOpeningChest::OnFrame() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::A) || !chestTest || chests.empty()) return;
    const int index = engine::Random::Default().Range(0, static_cast<int>(chests.size()));
    chestTest->AddElement(chests[index].get());
}

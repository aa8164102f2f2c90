#pragma once
// GUID texts for ids the game makes itself (scene-object ids, for example).
//
// NewGuidText draws the 128 bits from a seeded Random (engine/math/random.h), so a run with a
// fixed seed makes the same ids every time. The text is the 36-character form: lowercase
// hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by hyphens, with the version nibble
// set to 4 (a random GUID) and the two variant bits to 10, so the 13th digit is '4' and the 17th
// one of '8', '9', 'a', 'b'. Each call takes exactly four words from the generator.
#include <string>
#include <string_view>

#include "engine/math/random.h"

namespace engine {

std::string NewGuidText(Random& random = Random::Default());

// Whether `text` has the 36-character form above (any version; uppercase digits refused).
bool IsGuidText(std::string_view text);

}  // namespace engine

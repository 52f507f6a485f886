#pragma once
// The "did you mean" of asset messages: when a file names a key, field or type that does not
// exist, the known name closest to it is most often the one that was meant ("maxRange" for
// "maxRage"). Used by the asset readers on their refusal paths only, so its cost does not
// matter.

#include <string>
#include <string_view>
#include <vector>

namespace sr {

// Edits (insert, delete, replace, swap of two neighbours) that turn `a` into `b`, ignoring
// case: "lenghtSeconds" is 1 away from "lengthSeconds", "Gamemanager" 0 from "GameManager".
int nameDistance(std::string_view a, std::string_view b);

// The name of `known` closest to `word`, or empty when none is close enough to be a likely
// typo: at most 1 edit when the longer of the two names has up to 4 characters, 2 up to 8,
// 3 beyond, and always fewer edits than the shorter one has characters. On a tie the first
// listed wins.
std::string nearestName(std::string_view word, const std::vector<std::string_view>& known);

// The refusal of an unknown name: `unknown <kind> "<word>"; did you mean "<nearest>"?` when
// one is close; otherwise `unknown <kind> "<word>"`, followed by " (expected one of a, b)"
// when `listKnown` (short lists of keys, not every registered type).
std::string unknownNameMessage(std::string_view kind, std::string_view word,
                               const std::vector<std::string_view>& known, bool listKnown);

}  // namespace sr

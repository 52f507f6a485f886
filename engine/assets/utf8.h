#pragma once
// Internals of the JSON reader: checking and writing UTF-8. Asset text is UTF-8; a string
// that is not would later fail to print or to serialise, so the reader refuses it at load.

#include <string>
#include <string_view>

namespace sr {

// Length (1 to 4) of the well-formed UTF-8 sequence that starts `bytes`; 0 when it is
// ill-formed (overlong, surrogate, above U+10FFFF, stray continuation byte) or truncated.
int utf8SequenceLength(std::string_view bytes);

// Appends `codePoint` as UTF-8. `codePoint` must be at most U+10FFFF and not a surrogate.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace sr

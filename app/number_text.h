#pragma once
// Numbers as the command line and the input script take them: plain decimal only. The C
// library's readers also take hexadecimal ("0x10", "0x1p1"), "inf", "nan" and leading
// blanks, none of which a person means when writing a time or a fraction; and a whole number
// too long for its type must be refused rather than read as a float.

#include <optional>
#include <string_view>

namespace sr::app {

// A decimal number: an optional sign, digits with an optional point, an optional exponent
// ("2", "-0.5", ".25", "1e-3"). nullopt for anything else or a value beyond a double.
std::optional<double> parseDecimal(std::string_view text);

// Only an optional sign and decimal digits ("42", "-7").
bool isWholeNumberText(std::string_view text);

// A whole number in decimal digits that fits a long long; nullopt otherwise.
std::optional<long long> parseWholeNumber(std::string_view text);

// Written like a hexadecimal number ("0x10", "-0X1p1"), so a refusal can say why.
bool looksHexadecimal(std::string_view text);

}  // namespace sr::app

/*
 * Checks a number's whole spelling against a small grammar before strtod or strtoll converts it,
 * which is why neither call looks at where reading stopped.
 */
#include "app/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sr::app {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `at`; returns how many.
std::size_t digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return at - start;
}

std::size_t afterSign(std::string_view text) { return !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0; }

bool isDecimalText(std::string_view text) {
  std::size_t at = afterSign(text);
  std::size_t mantissa = digits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits(text, at);
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, while "." and "-" do not.
  if (mantissa == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (digits(text, at) == 0) return false;
  }
  // Anything left over refuses the text, so "1.5s" is not read as 1.5.
  return at == text.size();
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
  if (!isDecimalText(text)) return std::nullopt;
  // The C functions need a terminating null, which a string_view need not have.
  const std::string copy(text);
  errno = 0;
  const double value = std::strtod(copy.c_str(), nullptr);
  // ERANGE also flags an underflow to a tiny value; only an overflow is refused here, callers
  // bound their own ranges.
  if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1)) return std::nullopt;
  return value;
}

bool isWholeNumberText(std::string_view text) {
  std::size_t at = afterSign(text);
  return digits(text, at) > 0 && at == text.size();
}

std::optional<long long> parseWholeNumber(std::string_view text) {
  if (!isWholeNumberText(text)) return std::nullopt;
  const std::string copy(text);
  // strtoll sets errno on overflow but does not clear it on success, so an old error would refuse
  // a good number.
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), nullptr, 10);
  if (errno != 0) return std::nullopt;
  return value;
}

// Looks only at the start, so "0xyz" counts too; this explains a refusal and does not validate.
bool looksHexadecimal(std::string_view text) {
  const std::size_t at = afterSign(text);
  return text.size() > at + 1 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
}

}  // namespace sr::app

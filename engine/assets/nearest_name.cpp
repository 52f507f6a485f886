/*
 * Finds the known name closest to a mistyped one and words the message refusing it. nameDistance
 * counts edits, ignoring case; nearestName keeps the closest name within a limit that grows with
 * length; unknownNameMessage suggests it, or failing that can list the known names.
 */
#include "engine/assets/nearest_name.h"

#include <algorithm>
#include <cctype>

namespace sr {

namespace {

// std::tolower is undefined for negative values other than EOF, hence the cast.
char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

int allowedEdits(std::size_t length) { return length <= 4 ? 1 : length <= 8 ? 2 : 3; }

}  // namespace

int nameDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment over three rows: a swapped pair ("lenght") is one slip of the
  // fingers, not two.
  const std::size_t n = b.size();
  std::vector<int> before(n + 1), previous(n + 1), current(n + 1);
  for (std::size_t j = 0; j <= n; ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= n; ++j) {
      const int cost = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // After both swaps previous holds row i, before holds row i - 1, and current is a stale row to
    // overwrite.
    before.swap(previous);
    previous.swap(current);
  }
  return previous[n];
}

std::string nearestName(std::string_view word, const std::vector<std::string_view>& known) {
  std::string_view best;
  int bestDistance = 0;
  for (std::string_view name : known) {
    const int distance = nameDistance(word, name);
    if (distance > allowedEdits(std::max(word.size(), name.size()))) continue;
    // Skips names sharing too little: "x" and "y" are 1 edit apart, within the limit, but nothing
    // matches. Empty names also stop here, so an empty best means none found yet.
    if (distance >= static_cast<int>(std::min(word.size(), name.size()))) continue;
    // On a tie the earlier name in known stays.
    if (best.empty() || distance < bestDistance) {
      bestDistance = distance;
      best = name;
    }
  }
  return std::string(best);
}

std::string unknownNameMessage(std::string_view kind, std::string_view word,
                               const std::vector<std::string_view>& known, bool listKnown) {
  std::string message = "unknown " + std::string(kind) + " \"" + std::string(word) + "\"";
  if (std::string nearest = nearestName(word, known); !nearest.empty())
    return message + "; did you mean \"" + nearest + "\"?";
  if (!listKnown) return message;
  std::string list;
  for (std::string_view name : known) list += (list.empty() ? "" : ", ") + std::string(name);
  return message + " (expected one of " + list + ")";
}

}  // namespace sr

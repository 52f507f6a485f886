#pragma once
// The optional argument of an operation bound in a scene (a button's argument, an animation
// event, a call scheduled by name): nothing, an int, a float, a bool or a text.

#include <string>
#include <variant>

namespace sr {

using OperationArgument = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgumentKind { None, Int, Float, Bool, Text };

inline ArgumentKind kindOf(const OperationArgument& a) {
  return static_cast<ArgumentKind>(a.index());
}

inline const char* argumentKindName(ArgumentKind k) {
  switch (k) {
    case ArgumentKind::None: return "nothing";
    case ArgumentKind::Int: return "int";
    case ArgumentKind::Float: return "float";
    case ArgumentKind::Bool: return "bool";
    case ArgumentKind::Text: return "text";
  }
  return "?";
}

}  // namespace sr

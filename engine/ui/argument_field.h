#pragma once
// The argument of a bound operation as a field of a scene file (a button's argument):
// absent or null for none, a whole number for an int, any other number for a float, true or
// false, or a text. An int also serves an operation that takes a float (see sendOperation).
//   {"type": "Button", "operation": "AttackButton", "argument": 2}

#include "engine/core/field_codec.h"
#include "engine/core/operation_argument.h"

#include <string>

namespace sr {

template <>
struct FieldCodec<OperationArgument> {
  static bool read(const nlohmann::json& j, OperationArgument& out, FieldReader& r);
  static bool readText(JsonCursor& c, OperationArgument& out, FieldTextReader& r);
  static nlohmann::json write(const OperationArgument& a);
  static void copy(const OperationArgument& src, OperationArgument& dst, const CopyMap&) { dst = src; }
};

// "2", "0.5", "true", "\"Left\"", or "" for none; for trace lines.
std::string describeArgument(const OperationArgument& argument);

}  // namespace sr

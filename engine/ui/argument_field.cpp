#include "engine/ui/argument_field.h"

#include <cstdio>

namespace sr {

using nlohmann::json;

bool FieldCodec<OperationArgument>::read(const json& j, OperationArgument& out, FieldReader& r) {
  if (j.is_null()) {
    out = std::monostate{};
  } else if (j.is_boolean()) {
    out = j.get<bool>();
  } else if (j.is_number_integer()) {
    int v = 0;
    if (!FieldCodec<int>::read(j, v, r)) return false;
    out = v;
  } else if (j.is_number()) {
    float v = 0;
    if (!FieldCodec<float>::read(j, v, r)) return false;
    out = v;
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else {
    return r.refuse(j, "expected an argument (null, a number, true or false, or a text), got " + describeJson(j));
  }
  return true;
}

json FieldCodec<OperationArgument>::write(const OperationArgument& a) {
  switch (kindOf(a)) {
    case ArgumentKind::None: return nullptr;
    case ArgumentKind::Int: return std::get<int>(a);
    case ArgumentKind::Float: return std::get<float>(a);
    case ArgumentKind::Bool: return std::get<bool>(a);
    case ArgumentKind::Text: return std::get<std::string>(a);
  }
  return nullptr;
}

std::string describeArgument(const OperationArgument& argument) {
  switch (kindOf(argument)) {
    case ArgumentKind::None: return {};
    case ArgumentKind::Int: return std::to_string(std::get<int>(argument));
    case ArgumentKind::Float: {
      char text[32];
      std::snprintf(text, sizeof text, "%g", static_cast<double>(std::get<float>(argument)));
      return text;
    }
    case ArgumentKind::Bool: return std::get<bool>(argument) ? "true" : "false";
    case ArgumentKind::Text: return "\"" + std::get<std::string>(argument) + "\"";
  }
  return {};
}

}  // namespace sr

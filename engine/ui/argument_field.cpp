/*
 * Converts a bound operation's argument between JSON and a variant holding nothing, an int, a
 * float, a bool or a text. Reading picks the alternative from the JSON value's own type, from a
 * parsed value or straight from a text cursor; writing and describing switch on the alternative
 * held. The parsed path explains an unsupported type through its reader, while the cursor path
 * only returns false.
 */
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
    // Integers must be tested first because is_number() accepts them too: 2 becomes an int, 2.0 a
    // float. The int codec can still refuse the value, and out then keeps its old content.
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

bool FieldCodec<OperationArgument>::readText(JsonCursor& c, OperationArgument& out, FieldTextReader&) {
  switch (c.peek()) {
    case JsonCursor::Kind::Word: {
      std::string_view word;
      if (!c.readWord(word)) return false;
      if (word == "null") out = std::monostate{};
      else out = word == "true";
      return true;
    }
    case JsonCursor::Kind::Number: {
      json number;
      if (!c.readNumber(number)) return false;
      if (number.is_number_integer()) {
        int v = 0;
        if (!FieldCodec<int>::convert(number, v)) return false;
        out = v;
      } else {
        // Checked before narrowing, so a number that fails the test leaves out untouched.
        if (!fitsFloat(number)) return false;
        out = number.get<float>();
      }
      return true;
    }
    case JsonCursor::Kind::String: {
      std::string_view text;
      if (!c.readString(text)) return false;
      out = std::string(text);
      return true;
    }
    default: return false;
  }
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
      // %g keeps six significant digits and drops trailing zeros, so 2.0f prints as "2", just like
      // the int 2.
      std::snprintf(text, sizeof text, "%g", static_cast<double>(std::get<float>(argument)));
      return text;
    }
    case ArgumentKind::Bool: return std::get<bool>(argument) ? "true" : "false";
    case ArgumentKind::Text: return "\"" + std::get<std::string>(argument) + "\"";
  }
  return {};
}

}  // namespace sr

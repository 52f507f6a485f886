#include "engine/core/field_codec.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace sr {

using nlohmann::json;

bool fitsFloat(const json& number) {
  const double v = number.get<double>();
  return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool readNumbers(const json& j, float* out, int minCount, int maxCount, const char* expected, FieldReader& r) {
  auto fail = [&] { return r.refuse(j, std::string("expected ") + expected + ", got " + describeJson(j)); };
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) return fail();
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number() || !fitsFloat(j[i])) return fail();
    out[i] = j[i].get<float>();
  }
  return true;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool FieldCodec<Color>::read(const json& j, Color& out, FieldReader& r) {
  const char* expected = "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", got ";
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return r.refuse(j, expected + describeJson(j));
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return r.refuse(j, expected + describeJson(j));
      channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return r.refuse(j, expected + describeJson(j));
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number() || !fitsFloat(j[i])) return r.refuse(j, expected + describeJson(j));
    v[i] = j[i].get<float>();
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldCodec<ObjectHandle>::read(const json& j, ObjectHandle& out, FieldReader& r) {
  out.reset();
  if (j.is_null()) return true;
  if (j.is_string()) {
    r.resolveLater(j, j.get<std::string>(), [&out](Object& o) -> std::string {
      out = ObjectHandle(&o);
      return {};
    });
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
    out = r.templateAsset(j["template"], j["template"].get<std::string>());
    return out.alive();
  }
  return r.refuse(j, "expected an object path, {\"template\": \"<asset path>\"} or null, got " + describeJson(j));
}

json FieldCodec<ObjectHandle>::write(const ObjectHandle& h) {
  Object* o = h.get();
  return o ? json(o->path()) : json(nullptr);
}

}  // namespace sr

#pragma once
// The name of the field codec template, for headers that only mention it.

namespace sr {
template <class T, class Enable = void>
struct FieldCodec;
}  // namespace sr

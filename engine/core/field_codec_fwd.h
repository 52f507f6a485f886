#pragma once
// The name of the field codec template, for headers that only mention it.

namespace sr {
template <class T, class Enable = void>
struct FieldCodec;

class FieldTextReader;
class JsonCursor;
// Reads a T straight from the text (field_codec.h).
template <class T>
bool readFieldText(JsonCursor& cursor, T& out, FieldTextReader& reader);
}  // namespace sr

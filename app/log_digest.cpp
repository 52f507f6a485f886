#include "app/log_digest.h"

namespace sr::app {

LogDigest::int_type LogDigest::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize LogDigest::xsputn(const char* bytes, std::streamsize count) {
  if (hashing_) hash_.add({bytes, static_cast<std::size_t>(count)});
  sink_.write(bytes, count);
  return sink_ ? count : 0;
}

int LogDigest::sync() {
  sink_.flush();
  return sink_ ? 0 : -1;
}

}  // namespace sr::app

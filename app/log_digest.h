#pragma once
// LogDigest: the stream a play's log writes to. Every byte goes on to the real sink (the
// --log file or standard output) and, while hashing is on, into the run's state hash too,
// so the hash covers the log without the run keeping its lines.

#include "app/state_hash.h"

#include <ostream>
#include <streambuf>

namespace sr::app {

class LogDigest final : public std::streambuf {
 public:
  explicit LogDigest(std::ostream& sink) : sink_(sink) {}

  void setHashing(bool on) { hashing_ = on; }
  const Fnv1a& hash() const { return hash_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  std::ostream& sink_;
  bool hashing_ = false;
  Fnv1a hash_;
};

}  // namespace sr::app

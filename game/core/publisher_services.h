#pragma once
// PublisherServices: where the publisher's advertising, analytics and consent services are
// started. This build carries our own offline stand-in: the one set-up call the first loader
// makes at boot does no network traffic and writes nothing; it only counts its calls, so a
// test can see that a run made it exactly once. Process-wide, like the services it stands for.

namespace sr::game {

class PublisherServices {
 public:
  // The services' single set-up call: no arguments, nothing read back.
  static void setUp();
  // Set-up calls made so far in this process.
  static int setUpCallCount();
};

}  // namespace sr::game

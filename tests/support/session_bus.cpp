// The tests open windows under a virtual display with no session bus. Asked for one, the
// bus library forks a launcher from SDL's video start, beside the threads already running;
// under the address sanitizer, whose allocator is not fork-safe here, the child then hangs
// for good on an allocator lock another thread held at the fork. An address that names no
// bus makes the library give up at once, without a fork. Set before main, so before any
// thread, and inherited by the game processes the tests start; a bus the caller names wins.
#include <cstdlib>

namespace {

const bool NoSessionBusLaunched = [] {
  return setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/signrunner-tests-have-no-session-bus", 0) == 0;
}();

}  // namespace

#include "game/core/publisher_services.h"

namespace sr::game {
namespace {
// The game runs its frame loop on one thread, so a plain counter suffices.
int setUpCalls = 0;
}  // namespace

void PublisherServices::setUp() { ++setUpCalls; }

int PublisherServices::setUpCallCount() { return setUpCalls; }

}  // namespace sr::game

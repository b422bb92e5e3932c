// Every test program runs with the loopback-only switch on from before its
// first test, so that nothing a test drives (a lobby's "Scan LAN" button
// included) can probe a network outside 127.0.0.0/8.
#include <gtest/gtest.h>

#include "common/netguard.h"

namespace {

class LoopbackOnly : public ::testing::Environment {
 public:
  void SetUp() override { NETGUARDSETLOOPBACKONLY(true); }
};

// Registered at start-up, before main runs the tests.
::testing::Environment* const loopbackOnly = ::testing::AddGlobalTestEnvironment(new LoopbackOnly);

}  // namespace

// The match peer that the multi-process tests start, when it cannot start:
// a host whose port is already taken says why and ends at once, so that a
// set-up that cannot work fails its test within seconds.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "support/childprocess.h"

namespace {

// A listener of the test's own on a port of 127.0.0.1; its port, or 0.
int64_t occupy(int& descriptor) {
  descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &where.sin_addr);
  socklen_t length = sizeof where;
  if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
      ::listen(descriptor, 1) != 0 || ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&where), &length) != 0)
    return 0;
  return ntohs(where.sin_port);
}

TEST(MatchPeerStart, AHostWhosePortIsTakenSaysWhyAndEnds) {
  int taken = -1;
  const int64_t port = occupy(taken);
  ASSERT_GT(port, 0);
  childprocess::Peer host;
  ASSERT_TRUE(childprocess::start(host, VARDANE_MATCHPEER, {"host", std::to_string(port), "1", "2", "1"}));
  // A sanitized program may take long to start; once it runs, it ends within
  // moments.
  const std::string failure = childprocess::awaitLines({&host}, "the host to end", [&] { return host.exited; },
                                                       std::chrono::seconds(5), std::chrono::seconds(60),
                                                       std::chrono::seconds(60));
  if (!host.exited) {
    ::kill(host.pid, SIGKILL);
    ::waitpid(host.pid, nullptr, 0);
  }
  ::close(host.output);
  ::close(taken);
  ASSERT_EQ(failure, "");
  EXPECT_TRUE(WIFEXITED(host.status) && WEXITSTATUS(host.status) == 3) << host.status;
  EXPECT_FALSE(childprocess::hasLine(host, "LISTENING"));
  EXPECT_EQ(childprocess::lineStarting(host, "START FAILED"),
            "START FAILED the host could not listen on 127.0.0.1:" + std::to_string(port) + ": " +
                std::strerror(EADDRINUSE));
}

}  // namespace

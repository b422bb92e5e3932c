// The process-wide loopback-only switch. While it is on, the LAN scan
// refuses every network outside 127.0.0.0/8, so that a program that turns
// it on (every test program does, before its first test) cannot probe a
// real network by accident, whatever a screen or a test asks for.
#pragma once
#include <atomic>

inline std::atomic<bool> netguardLoopbackOnly{false};

inline void NETGUARDSETLOOPBACKONLY(bool on) { netguardLoopbackOnly.store(on); }
[[nodiscard]] inline bool NETGUARDLOOPBACKONLY() { return netguardLoopbackOnly.load(); }

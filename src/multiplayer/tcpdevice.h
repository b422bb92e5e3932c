// The TCP device: numbered files over POSIX stream sockets, the small layer
// the sessions use in place of a run time's TCP streams. A file number is 1
// to 1,023; the lowest free one (outside 200 to 208, which are only taken by
// name) is handed out unless the caller names one,
// and the number is taken in the same locked step that opens it, so threads
// that connect at once never share a number.
//
// Every call leaves a per-thread error number: 0 after success, else the
// system's error code (or TCPDEVICEERRORPROTOCOL for an option text or an
// address the device cannot read). Sockets are non-blocking throughout, and
// no write ever waits on a peer: what the socket will not take at once waits
// in the file's own write queue, in order, and goes out as the peer reads
// (TCPDEVICEFLUSH, and every later write). A file whose queue would pass
// TCPDEVICEWRITEQUEUELIMIT refuses the line with TCPDEVICEERRORSTUCK: that
// peer has stopped reading, and its connection is given up rather than
// holding up whoever writes to it. Writes never raise SIGPIPE. Reads are
// served from a buffer inside the device.
#pragma once
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int64_t TCPDEVICEMAXFILES = 1024;
// Numbers only handed out when asked for by name: the network workers'
// clients (200 to 207) and the stop's wake-up connection (208).
constexpr int64_t TCPDEVICEPREFERREDFIRST = 200;
constexpr int64_t TCPDEVICEPREFERREDLAST = 208;
constexpr int64_t TCPDEVICEERRORPROTOCOL = 71;  // EPROTO: an option text or address the device cannot read
// What may wait in one file's write queue: four of the longest lines there
// are (2 x (262,144 + 20) characters and CR LF each).
constexpr int64_t TCPDEVICEWRITEQUEUELIMIT = 4 * 524290;
constexpr int64_t TCPDEVICEERRORSTUCK = ENOBUFS;  // the peer reads too little of what is written to it

// The lowest file number that is neither open nor being opened; 0 when all are.
int64_t TCPDEVICELOWESTFREE();

// Opens a listener or a client stream from its option text on the given file
// number, or on the lowest free one when `file` is 0; the number used is
// written back. 0 on success, else the error number.
[[nodiscard]] int64_t TCPDEVICEOPENLISTENER(int64_t& file, std::string_view options);
[[nodiscard]] int64_t TCPDEVICEOPENCLIENT(int64_t& file, std::string_view options);

// Waits at most the listener's time-out for a connection; the new stream's
// file number (the lowest free one), or 0.
[[nodiscard]] int64_t TCPDEVICEACCEPT(int64_t listenerFile);

// Writes the text and CR LF, or queues what the socket does not take at
// once; the error number is non-zero when the line was refused (the
// connection failed, or the queue would pass its limit), and nothing of it
// is then written or queued.
void TCPDEVICEWRITELINE(int64_t file, std::string_view text);
// Sends what waits in the file's write queue, waiting at most
// `milliseconds` (0: not at all) for the peer's window; the bytes still
// queued afterwards. The error number is non-zero when the connection
// failed.
int64_t TCPDEVICEFLUSH(int64_t file, int64_t milliseconds);
// The bytes waiting in the file's write queue; 0 for a file not open.
[[nodiscard]] int64_t TCPDEVICEQUEUEDBYTES(int64_t file);

// Whether the peer closed or the connection failed (nothing left to read).
[[nodiscard]] bool TCPDEVICEENDED(int64_t file);
// Whether no byte is waiting at the moment.
[[nodiscard]] bool TCPDEVICENOBYTEWAITING(int64_t file);
// The IPv4 address of a stream's other end as one number (a.b.c.d is
// a << 24 | b << 16 | c << 8 | d), or -1 for a file that is no open stream.
[[nodiscard]] int64_t TCPDEVICEPEERADDRESS(int64_t file);
// Whether a connection waits on the listener to be accepted; it stays there.
[[nodiscard]] bool TCPDEVICECONNECTIONWAITING(int64_t listenerFile);
// The same as up to `max` one-byte reads that stop after the first CR, LF or
// byte 255 (the value a one-byte read cannot tell from no byte at all): copies what is waiting into out and returns how many bytes, 0 when none
// (the error number then says why, 0 when nothing was waiting).
int64_t TCPDEVICEREADTOLINEEND(int64_t file, uint8_t* out, int64_t max);

// Waits until one of up to TCPDEVICEWAITMAXFILES stream files has something
// to read (bytes in the device's buffer or on its socket, or its end) or,
// with bytes in its write queue, room to write them, or
// `wakeDescriptor` (a plain descriptor, -1 for none) is readable, or at most
// `milliseconds` have passed. Numbers that are not open streams are passed
// over. The count of ready files and descriptors, 0 when the time ran out,
// -1 when there are too many files or the wait itself failed (the error
// number says why).
constexpr int64_t TCPDEVICEWAITMAXFILES = 16;
[[nodiscard]] int64_t TCPDEVICEWAITREADABLE(const int64_t* files, int64_t count, int wakeDescriptor, int64_t milliseconds);

// Takes an already connected stream socket (a socketpair end, for the fuzz
// targets) into the table as the lowest free number; 0 when none is free.
[[nodiscard]] int64_t TCPDEVICEADOPT(int descriptor);

void TCPDEVICECLOSE(int64_t file);
[[nodiscard]] bool TCPDEVICEISOPEN(int64_t file);

int64_t TCPDEVICEERRORNUMBER();
void TCPDEVICECLEARERROR();

// The option texts of a listener and of a client stream.
std::string TCPDEVICELISTENEROPTIONS(std::string_view address, int64_t port);
std::string TCPDEVICECLIENTOPTIONS(std::string_view address, int64_t port, int64_t milliseconds);

// Reads an option text: "host=A,port=P,backlog=B,timeout=T" for a listener,
// "host=A,port=P,timeout=T" for a client; numbers in plain decimal.
struct TCPDEVICEOPTIONS {
  std::string host;
  int64_t port = 0;
  int64_t backlog = 0;  // 0 for a client stream
  int64_t timeout = 0;
};
[[nodiscard]] bool TCPDEVICEPARSEOPTIONS(std::string_view text, bool listener, TCPDEVICEOPTIONS& out);

// Receive and send calls made so far, for the benchmarks.
int64_t TCPDEVICESYSTEMCALLS();

// A test hook: while set, it is asked before each line is written and a
// true answer fails the write with EPIPE, as if the peer had gone.
using TCPDEVICEWRITEFAULT = bool (*)(int64_t file);
void TCPDEVICESETWRITEFAULT(TCPDEVICEWRITEFAULT fault);

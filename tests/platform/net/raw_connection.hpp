#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

namespace kindling::testing {

// A client that sends what it likes, as slowly as it likes.
class RawConnection {
 public:
  // `from`: the loopback address to connect from (127.0.0.1 unless told), as another client would.
  explicit RawConnection(int port, const char* from = nullptr) : _fd(socket(AF_INET, SOCK_STREAM, 0)) {
    if (from) {
      sockaddr_in source{};
      source.sin_family = AF_INET;
      inet_pton(AF_INET, from, &source.sin_addr);
      bind(_fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval wait{5, 0};
    setsockopt(_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    connected = connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(_fd); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Send(const std::string& bytes) {
    return send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // What the server sent next (empty after 2 s of nothing).
  std::string Receive() {
    const timeval limit{2, 0};
    setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char buffer[4096];
    const ssize_t got = recv(_fd, buffer, sizeof buffer, 0);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
  }
  // Whether the server ended the connection (reading past anything it answered first).
  bool EndedByServer(std::chrono::milliseconds wait) {
    const timeval limit{0, static_cast<suseconds_t>(std::chrono::microseconds(wait).count())};
    setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char buffer[4096];
    for (;;) {
      const ssize_t got = recv(_fd, buffer, sizeof buffer, 0);
      if (got == 0 || (got < 0 && errno == ECONNRESET)) return true;
      if (got < 0) return false;
    }
  }
  bool connected = false;

 private:
  int _fd;
};

}  // namespace kindling::testing

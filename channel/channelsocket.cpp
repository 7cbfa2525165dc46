// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/channelsocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "base/filedescriptor.h"

namespace zefirano {

namespace {

void appendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '.' || c == '_' || c == '-';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

// ":0.1" and "host:10.0" name the displays ":0" and "host:10".
std::string_view withoutScreen(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return display;
  const std::size_t dot = display.find('.', colon);
  return dot == std::string_view::npos ? display : display.substr(0, dot);
}

// A socket path must fit sockaddr_un::sun_path; a longer one gets its display part hashed.
constexpr std::size_t kMaxPath = sizeof(sockaddr_un::sun_path) - 1;

std::string hashed(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a: the same in every build
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(hash >> shift) & 0xF];
  return out;
}

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool waitFor(int fd, short events, Clock::time_point deadline) {
  while (true) {
    pollfd one{fd, events, 0};
    const int ready = ::poll(&one, 1, remainingMs(deadline));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::string channelPath(uid_t user, std::string_view x11Display, std::string_view waylandDisplay,
                        std::string_view runtimeFolder, std::string_view tempFolder) {
  std::string folder(runtimeFolder.empty() ? tempFolder : runtimeFolder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string prefix = folder + "/zefirano-" + std::to_string(user) + "-";
  std::string display = "x";
  appendEscaped(display, withoutScreen(x11Display));
  display += "-w";
  appendEscaped(display, waylandDisplay);
  if (prefix.size() + display.size() > kMaxPath) display = hashed(display);
  return prefix + display;
}

std::string channelPathForThisSession() {
  auto variable = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
  };
  std::string_view runtime = variable("XDG_RUNTIME_DIR");
  if (!runtime.starts_with('/')) runtime = {};
  std::string_view temp = variable("TMPDIR");
  if (!temp.starts_with('/')) temp = "/tmp";
  return channelPath(::getuid(), variable("DISPLAY"), variable("WAYLAND_DISPLAY"), runtime, temp);
}

std::optional<uid_t> peerUser(int socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

SendOutcome sendRequest(const std::string& path, const Request& request, int timeoutMs) {
  const std::string frame = encodeRequest(request);
  if (path.size() > kMaxPath) return SendOutcome::noInstance;
  const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) return SendOutcome::failed;
  // A window that has stopped taking connections must not hold this process: connect, like
  // send, gives up after the timeout.
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // No socket, or one left by a window that has ended: nobody answers.
    return errno == ENOENT || errno == ECONNREFUSED ? SendOutcome::noInstance : SendOutcome::failed;
  }
  // Text goes only to a window of the same user.
  const std::optional<uid_t> owner = peerUser(socket.get());
  if (!owner || *owner != ::getuid()) return SendOutcome::failed;

  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t sent = 0;
  while (sent < frame.size()) {
    if (!waitFor(socket.get(), POLLOUT, deadline)) return SendOutcome::failed;
    const ssize_t n = ::send(socket.get(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return SendOutcome::failed;
    sent += static_cast<std::size_t>(n);
  }
  char answer = 0;
  while (true) {
    if (!waitFor(socket.get(), POLLIN, deadline)) return SendOutcome::failed;
    const ssize_t n = ::recv(socket.get(), &answer, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return SendOutcome::failed;
    break;
  }
  if (answer == kRequestTaken) return SendOutcome::taken;
  return answer == kRequestRefused ? SendOutcome::refused : SendOutcome::failed;
}

HandOver handToOpenWindow(const std::string& path, const Request& request) {
  switch (sendRequest(path, request, 10000)) {
    case SendOutcome::taken:
      return {0, {}};
    case SendOutcome::noInstance:
      return {std::nullopt, {}};
    case SendOutcome::refused:
      return {1, "the open window refused the lookup (too many waiting)"};
    case SendOutcome::failed:
      break;
  }
  return {1, "the open window does not answer at " + path};
}

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/channelsocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
                        std::string_view folder) {
  std::string base(folder);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string prefix = base + "/zefirano-" + std::to_string(user) + "-";
  std::string display = "x";
  appendEscaped(display, withoutScreen(x11Display));
  display += "-w";
  appendEscaped(display, waylandDisplay);
  if (prefix.size() + display.size() > kMaxPath) display = hashed(display);
  if (prefix.size() + display.size() > kMaxPath) return {};
  return prefix + display;
}

namespace {

// Why folder is no private folder of user: empty when it is a real folder (not a symbolic
// link) that user owns and no one else may enter, read or write.
std::string privateFolderProblem(const std::string& folder, uid_t user) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISLNK(status.st_mode)) return "a symbolic link";
  if (!S_ISDIR(status.st_mode)) return "not a folder";
  if (status.st_uid != user) return "owned by user " + std::to_string(status.st_uid);
  if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return std::string("open to others (mode ") + mode + ")";
  }
  return {};
}

}  // namespace

ChannelPlace channelPlace(const ChannelSession& session) {
  auto pathIn = [&](std::string_view folder) {
    return channelPath(session.user, session.x11Display, session.waylandDisplay, folder);
  };
  const std::string& runtime = session.runtimeFolder;
  if (runtime.starts_with('/') && privateFolderProblem(runtime, session.user).empty()) {
    std::string path = pathIn(runtime);
    if (!path.empty()) return {std::move(path), {}};
  }
  // The temporary folder is shared with every user: the socket goes into a folder of this
  // user's own there.
  const std::string own = "zefirano-" + std::to_string(session.user);
  std::string folder;
  const std::string& temp = session.tempFolder;
  if (temp.starts_with('/')) {
    std::string candidate = temp;
    while (candidate.size() > 1 && candidate.back() == '/') candidate.pop_back();
    candidate += (candidate == "/" ? "" : "/") + own;
    if (!pathIn(candidate).empty()) folder = std::move(candidate);
  }
  if (folder.empty()) folder = "/tmp/" + own;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return {{}, folder + ": cannot make the channel's folder: " + std::strerror(errno)};
  }
  const std::string problem = privateFolderProblem(folder, session.user);
  if (!problem.empty()) {
    return {{}, folder + ": not a private folder of this user (" + problem + ")"};
  }
  return {pathIn(folder), {}};
}

ChannelPlace channelPlaceForThisSession() {
  auto variable = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
  };
  return channelPlace({::getuid(), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
                       variable("XDG_RUNTIME_DIR"), variable("TMPDIR")});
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
  if (path.size() > kMaxPath) return SendOutcome::kNoInstance;
  const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) return SendOutcome::kFailed;
  // A window that has stopped taking connections must not hold this process: connect, like
  // send, gives up after the timeout.
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // No socket, or one left by a window that has ended: nobody answers.
    return errno == ENOENT || errno == ECONNREFUSED ? SendOutcome::kNoInstance
                                                    : SendOutcome::kFailed;
  }
  // Text goes only to a window of the same user.
  const std::optional<uid_t> owner = peerUser(socket.get());
  if (!owner || *owner != ::getuid()) return SendOutcome::kFailed;

  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Past the deadline the request is withdrawn: the window sees this side shut and drops it.
  // An answer it sent just before still comes; a window that is only now coming to the
  // request has seen the shutdown by the time it would answer.
  const auto withdraw = [&] {
    ::shutdown(socket.get(), SHUT_WR);
    char late = 0;
    if (waitFor(socket.get(), POLLIN, Clock::now() + std::chrono::milliseconds(200)) &&
        ::recv(socket.get(), &late, 1, 0) == 1 && late == kRequestTaken) {
      return SendOutcome::kTaken;
    }
    return SendOutcome::kWithdrawn;
  };
  std::size_t sent = 0;
  while (sent < frame.size()) {
    // Half a frame is never a request.
    if (!waitFor(socket.get(), POLLOUT, deadline)) return SendOutcome::kWithdrawn;
    const ssize_t n = ::send(socket.get(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A window with no room for this call says so and closes at once, maybe before the
      // request went out: its word waits to be read.
      char word = 0;
      if (::recv(socket.get(), &word, 1, MSG_DONTWAIT) == 1 && word == kChannelBusy) {
        return SendOutcome::kBusy;
      }
      return SendOutcome::kFailed;
    }
    sent += static_cast<std::size_t>(n);
  }
  char answer = 0;
  while (true) {
    if (!waitFor(socket.get(), POLLIN, deadline)) return withdraw();
    const ssize_t n = ::recv(socket.get(), &answer, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return SendOutcome::kFailed;
    break;
  }
  if (answer == kRequestTaken) return SendOutcome::kTaken;
  if (answer == kChannelBusy) return SendOutcome::kBusy;
  return answer == kRequestRefused ? SendOutcome::kRefused : SendOutcome::kFailed;
}

HandOver handOverReport(SendOutcome outcome, const std::string& path) {
  switch (outcome) {
    case SendOutcome::kTaken:
      return {0, {}};
    case SendOutcome::kNoInstance:
      return {std::nullopt, {}};
    case SendOutcome::kRefused:
      return {1, "the open window refused the lookup (too many waiting)"};
    case SendOutcome::kBusy:
      return {1, "the open window is busy with too many calls at once; try again"};
    case SendOutcome::kWithdrawn:
      return {1, "the open window at " + path + " did not answer within " +
                     std::to_string(kHandOverTimeoutMs / 1000) + " s; the lookup was withdrawn"};
    case SendOutcome::kFailed:
      break;
  }
  return {1, "the open window does not answer at " + path};
}

HandOver handToOpenWindow(const std::string& path, const Request& request) {
  if (path.empty()) return {std::nullopt, {}};
  return handOverReport(sendRequest(path, request, kHandOverTimeoutMs), path);
}

}  // namespace zefirano

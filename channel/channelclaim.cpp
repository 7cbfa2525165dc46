// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/channelclaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zefirano {

namespace {

// Connections that may wait to be taken: more than the window keeps open at once, so that a
// burst of calls is told it is busy rather than left unanswered.
constexpr int kBacklog = 64;

}  // namespace

ChannelClaim::ChannelClaim(const std::string& path) : path_(path) {
  take();
}

void ChannelClaim::fail(const std::string& what) {
  outcome_ = Outcome::kFailed;
  problem_ = path_ + ": " + what + ": " + std::strerror(errno);
  lock_ = FileDescriptor();
  socket_ = FileDescriptor();
}

void ChannelClaim::take() {
  const std::string& path = path_;
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return fail("cannot listen");
  }
  const std::string lockPath = path + ".lock";
  lock_ = FileDescriptor(
      ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600));
  if (!lock_) return fail("cannot open " + lockPath);
  while (::flock(lock_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      outcome_ = Outcome::kHeldByAnother;
      lock_ = FileDescriptor();
      return;
    }
    return fail("cannot lock " + lockPath);
  }
  // The lock is this window's: what lies at path is the socket of a window that has ended.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail("cannot remove an old socket");
  socket_ = FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket_) return fail("cannot make a socket");
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return fail("cannot listen");
  }
  // Only this user may connect, whatever the folder allows.
  if (::chmod(path.c_str(), 0700) != 0 || ::listen(socket_.get(), kBacklog) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    errno = error;
    return fail("cannot listen");
  }
  outcome_ = Outcome::kListening;
}

ChannelClaim::~ChannelClaim() {
  release();
}

ChannelClaim& ChannelClaim::operator=(ChannelClaim&& other) noexcept {
  if (this != &other) {
    release();
    path_ = std::move(other.path_);
    outcome_ = other.outcome_;
    problem_ = std::move(other.problem_);
    lock_ = std::move(other.lock_);
    socket_ = std::move(other.socket_);
    other.outcome_ = Outcome::kNone;
  }
  return *this;
}

void ChannelClaim::release() {
  if (outcome_ == Outcome::kListening) {
    // Still under the lock: the next holder never finds this socket gone from under it.
    ::unlink(path_.c_str());
    socket_ = FileDescriptor();
    lock_ = FileDescriptor();
  }
  outcome_ = Outcome::kNone;
}

}  // namespace zefirano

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

bool ChannelClaim::identify(const std::string& path, Identity& identity) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  identity = {status.st_dev, status.st_ino, status.st_ctim.tv_nsec, status.st_ctim.tv_sec};
  return true;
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
  if (listenAtPath()) outcome_ = Outcome::kListening;
}

bool ChannelClaim::listenAtPath() {
  const std::string& path = path_;
  // The lock is this window's: what lies at path is the socket of a window that has ended.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    fail("cannot remove an old socket");
    return false;
  }
  socket_ = FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket_) {
    fail("cannot make a socket");
    return false;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    fail("cannot listen");
    return false;
  }
  // Only this user may connect, whatever the folder allows.
  if (::chmod(path.c_str(), 0700) != 0 || ::listen(socket_.get(), kBacklog) != 0 ||
      !identify(path, socketFile_)) {
    const int error = errno;
    ::unlink(path.c_str());
    errno = error;
    fail("cannot listen");
    return false;
  }
  return true;
}

bool ChannelClaim::isWhole() const {
  if (!isListening()) return false;
  Identity socketNow;
  if (!identify(path_, socketNow) || !(socketNow == socketFile_)) return false;
  struct stat lockNow {};
  struct stat held {};
  return ::lstat((path_ + ".lock").c_str(), &lockNow) == 0 && ::fstat(lock_.get(), &held) == 0 &&
         lockNow.st_dev == held.st_dev && lockNow.st_ino == held.st_ino;
}

bool ChannelClaim::renew() {
  if (!isListening()) return false;
  const std::string lockPath = path_ + ".lock";
  struct stat lockNow {};
  struct stat held {};
  if (::lstat(lockPath.c_str(), &lockNow) != 0 || ::fstat(lock_.get(), &held) != 0 ||
      lockNow.st_dev != held.st_dev || lockNow.st_ino != held.st_ino) {
    // The lock held is on a file no longer at its path: another window may have taken the
    // one there now.
    FileDescriptor fresh(
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600));
    if (!fresh) {
      fail("cannot open " + lockPath);
      return false;
    }
    while (::flock(fresh.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) {
        // Its socket is the one at the path now: this claim leaves it alone.
        outcome_ = Outcome::kHeldByAnother;
        socket_ = FileDescriptor();
        lock_ = FileDescriptor();
        return false;
      }
      fail("cannot lock " + lockPath);
      return false;
    }
    lock_ = std::move(fresh);
  }
  Identity socketNow;
  if (!identify(path_, socketNow) || !(socketNow == socketFile_)) {
    socket_ = FileDescriptor();
    if (!listenAtPath()) return false;
  }
  return true;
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
    socketFile_ = other.socketFile_;
    other.outcome_ = Outcome::kNone;
  }
  return *this;
}

void ChannelClaim::release() {
  if (outcome_ == Outcome::kListening) {
    // Still under the lock: the next holder never finds this socket gone from under it. A
    // socket made by another window, after something removed this one, stays.
    Identity now;
    if (identify(path_, now) && now == socketFile_) ::unlink(path_.c_str());
    socket_ = FileDescriptor();
    lock_ = FileDescriptor();
  }
  outcome_ = Outcome::kNone;
}

}  // namespace zefirano

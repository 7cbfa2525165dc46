// SPDX-License-Identifier: GPL-3.0-or-later
// The one window of a user and display that answers the channel.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

#include "base/filedescriptor.h"

namespace zefirano {

// A claim on the channel at a path. Windows that start together, or one that starts while
// another closes, settle who answers through a lock on the file beside the socket
// ("<path>.lock", in the user's own folder): the one that takes it listens at path for as long
// as it lives; the others know a window answers there, or is about to. The system drops the
// lock of a window that ends in any way, so a window that crashed never holds it.
//
// Something may remove the socket or the lock file while a window listens (a cleaner of the
// runtime folder): a claim never removes a socket that is not its own, and renew() makes the
// claim whole again, or gives way to a window that took the channel meanwhile.
class ChannelClaim {
 public:
  enum class Outcome {
    kNone,           // not tried
    kListening,      // this claim holds the lock and listens at the path
    kHeldByAnother,  // another window holds the lock
    kFailed,         // the lock or the socket could not be made: problem() says why
  };

  ChannelClaim() = default;
  // Tries once, without waiting, to take the lock of path and listen there.
  explicit ChannelClaim(const std::string& path);
  // Stops listening: removes the socket, when it is still this claim's, while the lock is
  // still held, then drops the lock.
  ~ChannelClaim();
  ChannelClaim(ChannelClaim&& other) noexcept { *this = std::move(other); }
  ChannelClaim& operator=(ChannelClaim&& other) noexcept;
  ChannelClaim(const ChannelClaim&) = delete;
  ChannelClaim& operator=(const ChannelClaim&) = delete;

  Outcome outcome() const { return outcome_; }
  bool isListening() const { return outcome_ == Outcome::kListening; }
  // Why the claim failed, naming the path; empty otherwise.
  const std::string& problem() const { return problem_; }
  const std::string& path() const { return path_; }
  // The listening socket (non-blocking, closed on exec); -1 unless listening.
  int socket() const { return socket_.get(); }

  // True while the claim listens and both its socket and its lock file are still at their
  // paths.
  bool isWhole() const;

  // Makes a listening claim whole again: takes the lock anew when its file was removed or
  // replaced, and listens on a new socket when its socket was removed (socket() changes).
  // Returns false, having given up the claim without touching the other's socket, when another
  // window took the channel meanwhile, or when the lock or the socket cannot be made
  // (problem() says why).
  bool renew();

 private:
  // Where a file stands, to tell it from one made later at the same path.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    long changed = 0;  // its status change time, in nanoseconds within its second
    long long changedSeconds = 0;
    bool operator==(const Identity&) const = default;
  };
  static bool identify(const std::string& path, Identity& identity);

  void take();
  // Binds and listens at path, under the lock already held; returns false, with problem set.
  bool listenAtPath();
  void fail(const std::string& what);
  void release();

  std::string path_;
  Outcome outcome_ = Outcome::kNone;
  std::string problem_;
  FileDescriptor lock_;
  FileDescriptor socket_;
  Identity socketFile_;  // the socket's file as bound
};

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
// The one window of a user and display that answers the channel.
#pragma once

#include <string>
#include <utility>

#include "base/filedescriptor.h"

namespace zefirano {

// A claim on the channel at a path. Windows that start together, or one that starts while
// another closes, settle who answers through a lock on the file beside the socket
// ("<path>.lock", in the user's own folder): the one that takes it listens at path for as long
// as it lives; the others know a window answers there, or is about to. The system drops the
// lock of a window that ends in any way, so a window that crashed never holds it.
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
  // Stops listening: removes the socket while the lock is still held, then drops the lock.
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

 private:
  void take();
  void fail(const std::string& what);
  void release();

  std::string path_;
  Outcome outcome_ = Outcome::kNone;
  std::string problem_;
  FileDescriptor lock_;
  FileDescriptor socket_;
};

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
// The local socket through which a new process reaches the window already running for the
// same user on the same display.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "channel/requestframe.h"

namespace zefirano {

// Where the channel's socket lies: in runtimeFolder (the user's private XDG_RUNTIME_DIR) when it
// is given, else in tempFolder; named after the user and the display ("zefirano-<uid>-x<X11
// display>-w<Wayland display>"). The X11 screen number is left out (":0.0" and ":0" are one
// display); characters other than letters, digits, '.', '_' and '-' are written as %XX.
std::string channelPath(uid_t user, std::string_view x11Display, std::string_view waylandDisplay,
                        std::string_view runtimeFolder, std::string_view tempFolder);

// channelPath for this process: its real user, DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR (when
// it is an absolute path) and TMPDIR or /tmp.
std::string channelPathForThisSession();

// Returns the user at the other end of a connected local socket, from SO_PEERCRED; nothing when
// the system does not tell.
std::optional<uid_t> peerUser(int socket);

// How handing a request to the running window went.
enum class SendOutcome {
  taken,       // the window has the request
  noInstance,  // no window answers at path (no socket, or a stale one)
  refused,     // the window refused the request
  failed,      // the channel broke, the window did not answer in time, or it is another user's
};

// Hands request to the window listening at path and waits up to timeoutMs for its answer.
// Throws std::length_error when the request's text is too long to send.
SendOutcome sendRequest(const std::string& path, const Request& request, int timeoutMs);

// What handing a request to the open window came to, for the program to report.
struct HandOver {
  // The program's exit status when a window answered: 0 when it took the request, 1 when it
  // refused it or the channel failed; nothing when no window answers, and the program goes on.
  std::optional<int> exitStatus;
  // Why the hand-over failed, for standard error; empty when it did not.
  std::string message;
};

// Hands request to the window that answers at path, waiting up to 10 s.
HandOver handToOpenWindow(const std::string& path, const Request& request);

}  // namespace zefirano

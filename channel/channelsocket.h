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

// The channel's socket in folder, named after the user and the display ("zefirano-<uid>-x<X11
// display>-w<Wayland display>"). The X11 screen number is left out (":0.0" and ":0" are one
// display); characters other than letters, digits, '.', '_' and '-' are written as %XX; a name
// that would not fit a socket address has its display part hashed. Empty when even that does
// not fit.
std::string channelPath(uid_t user, std::string_view x11Display, std::string_view waylandDisplay,
                        std::string_view folder);

// What a session's channel is made of.
struct ChannelSession {
  uid_t user = 0;
  std::string x11Display;
  std::string waylandDisplay;
  std::string runtimeFolder;  // XDG_RUNTIME_DIR; empty when unset
  std::string tempFolder;     // TMPDIR; empty when unset
};

// Where the channel lies, or why there is none.
struct ChannelPlace {
  std::string path;     // the socket's path; empty when no safe place exists
  std::string problem;  // why there is none, naming the folder; empty when path is set
};

// Returns where the channel of session lies: in the runtime folder when it is an absolute path
// to a folder of the user's own that no one else may enter (checked without following a
// symbolic link) and the socket's path fits; else in the user's private folder
// "zefirano-<uid>" under the temporary folder (TMPDIR when absolute and short enough, else
// /tmp), made with mode 0700 when missing. A private folder that is anything but a real folder
// of this user with no access for others is refused: the place then has no path, and the
// problem names the folder. The programs that hand requests over and the window that takes
// them all find the channel here.
ChannelPlace channelPlace(const ChannelSession& session);

// channelPlace for this process: its real user, DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
// TMPDIR.
ChannelPlace channelPlaceForThisSession();

// Returns the user at the other end of a connected local socket, from SO_PEERCRED; nothing when
// the system does not tell.
std::optional<uid_t> peerUser(int socket);

// How handing a request to the running window went.
enum class SendOutcome {
  kTaken,       // the window has the request
  kNoInstance,  // no window answers at path (no socket, or a stale one)
  kRefused,     // the window refused the request
  kBusy,        // the window has as many calls open as it takes, and turned this one away
  kWithdrawn,   // the window did not answer in time: the request was withdrawn, not taken
  kFailed,      // the channel broke, or the window is another user's
};

// Hands request to the window listening at path and waits up to timeoutMs for its answer.
// A window that has not answered by then is told the request is withdrawn (the caller shuts
// its side of the connection), and drops it when it comes to it; an answer that was already on
// its way still counts. Throws std::length_error when the request's text is too long to send.
SendOutcome sendRequest(const std::string& path, const Request& request, int timeoutMs);

// What handing a request to the open window came to, for the program to report.
struct HandOver {
  // The program's exit status when a window answered: 0 when it took the request, 1 when it
  // refused it or the channel failed; nothing when no window answers, and the program goes on.
  std::optional<int> exitStatus;
  // Why the hand-over failed, for standard error; empty when it did not.
  std::string message;
};

// How long a program waits for the open window's answer.
inline constexpr int kHandOverTimeoutMs = 10000;

// Turns the outcome of handing a request to the window at path into what the program reports.
HandOver handOverReport(SendOutcome outcome, const std::string& path);

// Hands request to the window that answers at path, waiting up to kHandOverTimeoutMs; no window
// answers when path is empty.
HandOver handToOpenWindow(const std::string& path, const Request& request);

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups that other processes hand to the window.
#pragma once

#include <optional>
#include <string>

#include "channel/requestframe.h"

class QWidget;
class TForm1;

namespace zefirano {

// Hands request to the window that answers at channelPath. Returns the program's exit status
// when a window answered (0 when it took the request; 1 when it refused it or the channel
// failed, with a message on standard error), nothing when no window runs there.
std::optional<int> handToRunningWindow(const std::string& channelPath, const Request& request);

// Raises and activates window where the platform lets a program do so (X11); elsewhere
// (Wayland) asks the desktop to draw the user's attention to it.
void bringForward(QWidget* window);

// Brings the window forward and answers the request: looks its text, or the selection, up. An
// error of the lookup is shown in the error box.
void answerRequest(TForm1* form, const Request& request);

}  // namespace zefirano

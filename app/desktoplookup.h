// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups that other processes hand to the window.
#pragma once

#include "channel/requestframe.h"

class QWidget;

namespace zefirano {

class MainWindow;

// Raises and activates window where the platform lets a program do so (X11); elsewhere
// (Wayland) asks the desktop to draw the user's attention to it.
void bringForward(QWidget* window);

// Brings the window forward and answers the request: looks its text, or the selection, up. An
// error of the lookup is shown in the error box.
void answerRequest(MainWindow* form, const Request& request);

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes of the program.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace zefirano {

// The application title: window caption and message box caption.
inline constexpr const char* kApplicationTitle = "Zefirano Inglese-Italiano 1.0";

// Returns the text an error box shows for message: a full stop is appended when the message is
// not empty and its last character's code is above that of the full stop.
QString errorBoxText(const QString& message);

// Shows the error box (stop icon, one OK button) modal to the whole program, centred on parent
// (when null: on the active window, or else on the main window); returns when the user has
// closed it.
void showErrorBox(const QString& message, QWidget* parent = nullptr);

// Shows the error box for an error that ended a lookup; an input/output error about a file also
// names the file on standard error, where the box has no room for it.
void showLookupError(const std::exception& error, QWidget* parent = nullptr);

// Shows a plain message with one OK button, modal to the whole program, centred on the screen.
void showMessage(QWidget* parent, const QString& message);

}  // namespace zefirano

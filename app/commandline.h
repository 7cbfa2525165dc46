// SPDX-License-Identifier: GPL-3.0-or-later
// The window's command line.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "channel/requestframe.h"

namespace zefirano {

// What the command line asks for.
struct CommandLine {
  // Set when the program ends at once (help, version, a usage error) with this status, after
  // writing output to standard output and errors to standard error.
  std::optional<int> exitStatus;
  QString output;
  QString errors;

  // The dictionary folder given with -d/--dictionary; empty for the one beside the program.
  QString dictionary;
  // The lookup that --lookup or --selection hands to the window.
  std::optional<Request> request;
};

// Reads the command line (arguments[0] is the program). Qt's own options (-platform, -style,
// ...) are accepted and left to the application object.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace zefirano

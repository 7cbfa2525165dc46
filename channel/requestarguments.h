// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines that only hand a request to the open window, read without the window's
// libraries so that such a call starts and ends quickly.
#pragma once

#include <optional>
#include <span>

#include "channel/requestframe.h"

namespace zefirano {

// Returns the request of a command line made only of --lookup TEXT (--lookup=TEXT) or
// --selection, with at most a -d/--dictionary DIR beside it; nothing for every other command
// line, which the window's own parser reads (options it alone knows, errors, help), and for a
// text it could not send as it stands (not UTF-8, or longer than kMaxRequestText).
// arguments[0] is the program.
std::optional<Request> requestFromArguments(std::span<const char* const> arguments);

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/requestarguments.h"

#include <string_view>

#include "text/windows1252.h"

namespace zefirano {

// Starts at 1 to skip the program; a second --selection or --lookup, or a second dictionary
// option, gives nothing rather than picking one.
std::optional<Request> requestFromArguments(std::span<const char* const> arguments) {
  std::optional<Request> request;
  bool dictionary = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool last = i + 1 == arguments.size();
    if (argument == "--selection") {
      if (request) return std::nullopt;
      request = Request{RequestKind::kSelection, {}};
    } else if (argument == "--lookup" || argument.starts_with("--lookup=")) {
      // A bare --lookup as the last argument has no text to take, so the line goes to the window's
      // parser.
      if (request || (argument == "--lookup" && last)) return std::nullopt;
      // The 9 characters skipped are those of "--lookup=", so "--lookup=cat" gives "cat"; the bare
      // form takes the next argument and steps i past it.
      const std::string_view text =
          argument == "--lookup" ? std::string_view(arguments[++i]) : argument.substr(9);
      if (text.size() > kMaxRequestText || !isUtf8(text)) return std::nullopt;
      request = Request{RequestKind::kLookUp, std::string(text)};
    } else if (argument == "-d" || argument == "--dictionary") {
      // An empty folder is a usage error, which the window's parser reports.
      if (dictionary || last || *arguments[i + 1] == '\0') return std::nullopt;
      dictionary = true;
      ++i;
    } else if (argument.starts_with("--dictionary=")) {
      // Size 13 is "--dictionary=" with nothing after it: an empty folder, left to the window's
      // parser to report.
      if (dictionary || argument.size() == 13) return std::nullopt;
      dictionary = true;
    } else {
      return std::nullopt;
    }
  }
  // A line holding only a dictionary option returns no request.
  return request;
}

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano: hands a lookup to the window already open, or starts the window.
//
// A desktop shortcut runs `zefirano --selection` for every lookup, so this program links no
// window library: loading them would take most of the time the user waits. Every other command
// line, and a lookup that no open window takes, goes to the window program beside it,
// zefirano-window, with the same arguments.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "channel/channelsocket.h"
#include "channel/requestarguments.h"
#include "lookup/dictionaryfolder.h"

int main(int argc, char* argv[]) {
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const std::optional<zefirano::Request> request = zefirano::requestFromArguments(arguments)) {
    const std::string path = zefirano::channelPathForThisSession();
    // With no window open, the window program opens one and looks the text up there.
    if (const std::optional<int> status = zefirano::handToOpenWindow(path, *request)) {
      return *status;
    }
  }
  std::string window;
  try {
    window = zefirano::programFolder() + "zefirano-window";
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zefirano: %s\n", error.what());
    return 1;
  }
  ::execv(window.c_str(), argv);
  std::fprintf(stderr, "zefirano: cannot start %s: %s\n", window.c_str(), std::strerror(errno));
  return 1;
}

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

#include "base/commandline.h"
#include "base/programfolder.h"
#include "channel/channelsocket.h"
#include "channel/requestarguments.h"

namespace cli = zefirano::cli;

int main(int argc, char* argv[]) {
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const std::optional<zefirano::Request> request = zefirano::requestFromArguments(arguments)) {
    // With no window open, or no safe place for the channel, the window program opens one and
    // looks the text up there; it says why it has no channel.
    const zefirano::HandOver handOver =
        zefirano::handToOpenWindow(zefirano::channelPlaceForThisSession().path, *request);
    if (!handOver.message.empty()) cli::printError(cli::kLauncherProgram, handOver.message);
    if (handOver.exitStatus) return *handOver.exitStatus;
  }
  std::string window;
  try {
    window = zefirano::programFolder() + cli::kWindowProgram;
  } catch (const std::exception& error) {
    cli::printError(cli::kLauncherProgram, error.what());
    return 1;
  }
  ::execv(window.c_str(), argv);
  cli::printError(cli::kLauncherProgram,
                  "cannot start " + window + ": " + std::string(std::strerror(errno)));
  return 1;
}

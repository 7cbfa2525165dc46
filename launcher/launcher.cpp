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
#include <string_view>

#include "base/commandline.h"
#include "base/programfolder.h"
#include "channel/channelsocket.h"
#include "channel/requestarguments.h"
#include "notebook/flashcards.h"
#include "notebook/keptwords.h"

namespace cli = zefirano::cli;

namespace {

constexpr std::string_view kExportOption = "--export-words";

// zefirano --export-words FILE (or --export-words=FILE): writes the kept words for a flashcard
// program (a CSV for a FILE ending in .csv), with no window. Returns the exit status.
int exportKeptWords(std::span<const char* const> arguments) {
  std::string_view option = arguments[1];
  std::string file;
  if (option.size() > kExportOption.size() && arguments.size() == 2) {
    file = option.substr(kExportOption.size() + 1);
  } else if (option == kExportOption && arguments.size() == 3) {
    file = arguments[2];
  }
  if (file.empty()) return cli::usageError(cli::kLauncherProgram, "--export-words needs one FILE");
  zefirano::KeptWords words(zefirano::notebookFolder());
  if (const zefirano::StoreError error = words.load()) {
    cli::printError(cli::kLauncherProgram, error.describe());
    // The good lines of a damaged file are exported; nothing of a file that was not read.
    if (error.problem != zefirano::StoreProblem::kDamaged) return 2;
  }
  if (const zefirano::StoreError error = zefirano::exportWords(words.words(), file)) {
    cli::printError(cli::kLauncherProgram, error.describe());
    return 2;
  }
  return 0;
}

bool isExportOption(std::string_view word) {
  return word == kExportOption ||
         (word.starts_with(kExportOption) && word[kExportOption.size()] == '=');
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (arguments.size() >= 2 && isExportOption(arguments[1])) return exportKeptWords(arguments);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/commandline.h"

#include <cerrno>
#include <cstdio>

namespace zefirano::cli {

void printError(std::string_view program, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
               static_cast<int>(message.size()), message.data());
}

std::string usageErrorText(std::string_view program, std::string_view message) {
  std::string text(program);
  text.append(": ").append(message).append("\nTry '").append(program);
  return text.append(" --help' for more information.\n");
}

int usageError(std::string_view program, std::string_view message) {
  std::fputs(usageErrorText(program, message).c_str(), stderr);
  return kUsageError;
}

int closeStandardOutput() {
  // errno is left as it was before: a write that failed earlier left its reason there.
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace zefirano::cli

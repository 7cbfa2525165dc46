// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/programfolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zefirano {

std::string programFolder() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) {
      throw std::runtime_error(std::string("Cannot find the program's folder: ") +
                               std::strerror(errno));
    }
    // readlink truncates without saying so, so a result that fills the buffer may be cut short:
    // only a shorter one is kept, otherwise the buffer doubles and the link is read again.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  // Keeps everything up to and including the last slash, so /usr/bin/zefirano gives /usr/bin/.
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace zefirano

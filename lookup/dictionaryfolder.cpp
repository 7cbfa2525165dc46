// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/dictionaryfolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "lookup/ioerror.h"
#include "text/windows1252.h"

namespace zefirano {

std::string programFolder() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) {
      throw std::runtime_error(std::string("Cannot find the program's folder: ") +
                               std::strerror(errno));
    }
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.rfind('/') + 1);
}

DictionaryFolder DictionaryFolder::besideProgram(const std::string& programFolder) {
  return DictionaryFolder(programFolder + "dizionari");
}

DictionaryFolder::DictionaryFolder(std::string path) : path_(std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

std::string DictionaryFolder::filePath(std::string_view initial) const {
  std::string name = "ei_";
  if (!initial.empty()) {
    const auto byte = static_cast<unsigned char>(initial.front());
    // A NUL would cut the path short and a slash would step into another folder.
    if (byte == 0 || byte == '/') throw IoError(IoError::kInvalidFilename);
    appendUtf8(name, unicodeFromWindows1252(byte));
  }
  name += ".txt";
  return path_ + '/' + name;
}

}  // namespace zefirano

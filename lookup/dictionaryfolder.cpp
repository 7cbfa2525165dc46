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

namespace {

constexpr std::string_view kNameStart = "ei_";
constexpr std::string_view kNameEnd = ".txt";

}  // namespace

std::string DictionaryFolder::fileName(unsigned char initial) {
  // A NUL would cut the path short and a slash would step into another folder.
  if (initial == 0 || initial == '/') throw IoError(IoError::kInvalidFilename);
  std::string name(kNameStart);
  appendUtf8(name, unicodeFromWindows1252(initial));
  return name.append(kNameEnd);
}

std::string DictionaryFolder::filePath(unsigned char initial) const {
  return path_ + '/' + fileName(initial);
}

std::string DictionaryFolder::filePath(std::string_view text) const {
  if (text.empty()) return path_ + '/' + std::string(kNameStart) + std::string(kNameEnd);
  return filePath(static_cast<unsigned char>(text.front()));
}

}  // namespace zefirano

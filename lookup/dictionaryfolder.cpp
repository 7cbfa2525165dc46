// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/dictionaryfolder.h"

#include "lookup/ioerror.h"
#include "text/windows1252.h"

namespace zefirano {

DictionaryFolder DictionaryFolder::besideProgram(const std::string& programFolder) {
  return DictionaryFolder(programFolder + "dizionari");
}

DictionaryFolder::DictionaryFolder(std::string path) : path_(std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

std::string DictionaryFolder::fileName(unsigned char initial) {
  // A NUL would cut the path short and a slash would step into another folder.
  if (initial == 0 || initial == '/') throw IoError(IoError::Kind::kInvalidFilename);
  std::string name(kFileNameStart);
  appendUtf8(name, unicodeFromWindows1252(initial));
  return name.append(kFileNameEnd);
}

std::string DictionaryFolder::filePath(unsigned char initial) const {
  return path_ + '/' + fileName(initial);
}

std::string DictionaryFolder::filePath(std::string_view text) const {
  if (text.empty()) return path_ + '/' + std::string(kFileNameStart) + std::string(kFileNameEnd);
  return filePath(static_cast<unsigned char>(text.front()));
}

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/dictionaryfolder.h"

#include "lookup/ioerror.h"

namespace zefirano {

DictionaryFolder DictionaryFolder::besideProgram(const std::string& programFolder) {
  // No slash is added, so programFolder must end with '/'. For example, "bin/" gives
  // "bin/dizionari".
  return DictionaryFolder(programFolder + "dizionari");
}

// Trailing slashes are removed, so "d//" becomes "d", but a lone "/" stays.
DictionaryFolder::DictionaryFolder(std::string path) : path_(std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

DictionaryFolder DictionaryFolder::reverse() const {
  DictionaryFolder folder(path_);
  folder.reverse_ = true;
  return folder;
}

std::string DictionaryFolder::fileName(unsigned char initial) {
  if (!isFileNameInitial(initial)) throw IoError(IoError::Kind::kInvalidFilename);
  return dictionaryFileName(initial);
}

// The reverse branch bypasses fileName, so it checks the initial itself and throws the same
// "Invalid filename".
std::string DictionaryFolder::filePath(unsigned char initial) const {
  if (reverse_) {
    if (!isFileNameInitial(initial)) throw IoError(IoError::Kind::kInvalidFilename);
    return path_ + '/' + reverseDictionaryFileName(initial);
  }
  return path_ + '/' + fileName(initial);
}

std::string DictionaryFolder::filePath(std::string_view text) const {
  // With no first byte, nothing stands between the name's start and its end.
  if (text.empty()) {
    return path_ + '/' + std::string(reverse_ ? kReverseFileNameStart : kFileNameStart) +
           std::string(kFileNameEnd);
  }
  return filePath(static_cast<unsigned char>(text.front()));
}

}  // namespace zefirano

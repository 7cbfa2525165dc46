// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/outputfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "importer/fileowners.h"
#include "importer/importerror.h"

namespace zefirano::import {
namespace {

// Files are written through a buffer of this size.
constexpr std::size_t kWriteBuffer = 1 << 16;

}  // namespace

OutputFile::OutputFile(int folderFd, std::string name, std::string shownPath)
    : name_(std::move(name)), shownPath_(std::move(shownPath)) {
  // O_EXCL makes creation fail when the name already exists, so an existing file is never written
  // over.
  fd_ = FileDescriptor(
      ::openat(folderFd, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd_) throw systemError(shownPath_, errno);
}

void OutputFile::append(std::string_view bytes) {
  buffer_.append(bytes);
  // Bytes are held until the buffer reaches 64 KiB (1 << 16) and are then written in one go; what
  // is left waits for close.
  if (buffer_.size() >= kWriteBuffer) flush();
}

void OutputFile::close() {
  flush();
  // fsync before closing makes a write that the disk lost show up as an error here.
  if (::fsync(fd_.get()) != 0) throw systemError(shownPath_, errno);
  if (fd_.close() != 0) throw systemError(shownPath_, errno);
}

void OutputFile::flush() {
  writeAll(fd_.get(), buffer_, shownPath_);
  buffer_.clear();
}

}  // namespace zefirano::import

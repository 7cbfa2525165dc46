// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the fast lookup against the plain reference on arbitrary file bytes.
//
// The first input byte picks the query and the read buffer's size; the second the way of
// reading (by copy or mapped in windows of one page, on one thread or two), the longest line
// read and whether ei_C.txt starts with a page of filler; the rest is split at the first 0xFF
// byte into the files ei_C.txt and ei_É.txt. Any difference aborts.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "lookup/ioerror.h"
#include "lookup/runlookup.h"
#include "tests/support/reference.h"

namespace {

using namespace zefirano;

const std::string& dictionaryPath() {
  static const std::string path = [] {
    std::string pattern = "/tmp/zefirano-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    for (unsigned char initial : kSweepInitials) {
      const std::string name = DictionaryFolder(pattern).filePath(initial);
      std::ofstream(name, std::ios::binary).flush();
    }
    return pattern;
  }();
  return path;
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class Progress : public ProgressSink {
 public:
  int position() const override { return position_; }
  void setPosition(int value) override {
    position_ = value;
    outcome.positions.push_back(value);
  }
  void setMaximum(int value) override { outcome.maximum = value; }

  reference::Outcome outcome;

 private:
  int position_ = 0;
};

const char* const kQueries[] = {"CAT",    "C",    "A",       "AT",   "CAT ==", "=",
                                "T == G", "\xC9", "CAT\r\n", "\x1A", "C T"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string query = kQueries[data[0] % (sizeof kQueries / sizeof kQueries[0])];
  const std::size_t bufferSize = 1 + data[0] / 11u * 7u;
  LookupOptions options;
  options.bufferSize = bufferSize;
  ReadOptions reading;
  reading.windowSize = 1;  // one page
  options.sweepThreads = (data[1] & 2) != 0 ? 2 : 1;
  // Now and then the workers may hold so few bytes of matches that files are read in turn.
  if (data[0] % 5 == 0) options.sweepHeldBytes = data[0] % 64u;
  // Half the inputs have a longest line that their lines can pass: 0 to 189 bytes.
  if (data[1] < 128) reading.maxLineLength = (data[1] >> 2) * 6u;
  options.setReading(reading);
  // Each phase by copy or mapped.
  options.headwordReading.method = (data[1] & 1) != 0 ? ReadMethod::kMap : ReadMethod::kCopy;
  options.sweepReading.method = (data[1] & 8) != 0 ? ReadMethod::kMap : ReadMethod::kCopy;
  const std::size_t cut = input.find('\xFF');
  std::string first(input.substr(0, cut));
  if ((data[1] & 4) != 0) {
    // Put the bytes across the end of the first page, where a mapped window ends.
    std::string filler;
    while (filler.size() < 4096) filler += "AB == CD\n";
    first = filler.substr(0, 4000 + data[0] % 96) + first;
  }
  const std::string_view second =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  const DictionaryFolder folder(dictionaryPath());
  writeFile(folder.filePath(static_cast<unsigned char>('C')), first);
  writeFile(folder.filePath(static_cast<unsigned char>(0xC9)), second);
  const reference::Files files = {{"ei_C.txt", first}, {"ei_\xC3\x89.txt", std::string(second)}};
  for (bool sweep : {false, true}) {
    reference::Files all = files;
    for (unsigned char initial : kSweepInitials) {
      const std::string name = std::filesystem::path(folder.filePath(initial)).filename().string();
      all.emplace(name, "");
    }
    const reference::Outcome expected =
        reference::runLookup(query, sweep, all, 0, reading.maxLineLength);
    LineList list;
    Progress progress;
    try {
      RunLookup(query, sweep, folder, list, progress, options);
    } catch (const IoError& error) {
      progress.outcome.error = error.what();
    }
    progress.outcome.lines = list.lines();
    progress.outcome.sweepEnded = list.hasSweepEnded();
    if (!(progress.outcome == expected)) {
      std::fprintf(stderr,
                   "difference for query %s, sweep %d, buffer %zu, ways %d, longest line %zu, "
                   "held %zu\n",
                   query.c_str(), sweep ? 1 : 0, bufferSize, data[1] & 15, reading.maxLineLength,
                   options.sweepHeldBytes);
      std::abort();
    }
  }
  return 0;
}

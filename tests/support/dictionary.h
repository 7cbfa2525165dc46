// SPDX-License-Identifier: GPL-3.0-or-later
// A dictionary folder written by a test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookup/dictionaryfolder.h"
#include "lookup/resultlines.h"
#include "tests/support/tempfolder.h"

namespace zefirano::testing {

// A temporary folder `dizionari` whose files the test writes.
class TestDictionary {
 public:
  TestDictionary() : folderPath_(temp_.makeFolder("dizionari")) {}

  // Writes the file of an initial (a Windows-1252 byte).
  std::string file(unsigned char initial, std::string_view bytes) const {
    return temp_.write("dizionari/" + dictionaryFileName(initial), bytes);
  }

  // Writes every file of the sweep that does not exist yet, empty.
  void fillSweepList() const;

  DictionaryFolder folder() const { return DictionaryFolder(folderPath_); }
  const std::string& path() const { return folderPath_; }
  const TempFolder& temp() const { return temp_; }

 private:
  TempFolder temp_;
  std::string folderPath_;
};

// Progress that remembers every position it was given.
class RecordingProgress : public ProgressSink {
 public:
  int position() const override { return position_; }
  void setPosition(int value) override {
    position_ = value;
    positions.push_back(value);
  }
  void setMaximum(int value) override { maximum = value; }

  std::vector<int> positions;
  int maximum = 100;

 private:
  int position_ = 0;
};

}  // namespace zefirano::testing

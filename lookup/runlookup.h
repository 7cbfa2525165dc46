// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup: the headword phase and the phrase and substring sweep.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "lookup/dictionaryfolder.h"
#include "lookup/linereader.h"
#include "lookup/resultlines.h"

namespace zefirano {

// The separator between the English and the Italian part of an entry line.
inline constexpr std::string_view kSeparator = " == ";
// The line that stands between the headword result and the sweep's matches.
inline constexpr std::string_view kDivider = "-----------------------------------";
// Once the list holds more lines than this, the sweep stops reading the current file.
inline constexpr int kLineCap = 100;
// The progress maximum during the sweep: one more than the files it reads.
inline constexpr int kSweepProgressMaximum = 39;

// Splits a non-empty line for the headword phase: at its last equals sign, dropping the two
// characters before it and the one after it (for "CAT == GATTO": "CAT" and "GATTO").
std::pair<std::string_view, std::string_view> headwordSplit(std::string_view line);

// How a lookup goes beyond the exact headword.
struct LookupOptions {
  // When the exact headword is missing, look its base forms up as headwords (HOUSES: HOUSE).
  bool baseForms = false;
  // The size of the read buffer (grown for longer lines).
  std::size_t bufferSize = LineReader::kDefaultBufferSize;
};

// Looks query up in folder: empties lines, appends the first entry whose English part equals
// the query, then, when sweep is set, the divider and every entry of the sweep's 38 files whose
// English part contains the query. Throws IoError when a file operation fails; what was
// appended before stays. bufferSize is the size of the read buffer (grown for longer lines).
void RunLookup(std::string_view query, bool sweep, const DictionaryFolder& folder,
               ResultLines& lines, ProgressSink& progress, const LookupOptions& options = {});

// The same with the default options but the read buffer's size.
void RunLookup(std::string_view query, bool sweep, const DictionaryFolder& folder,
               ResultLines& lines, ProgressSink& progress, std::size_t bufferSize);

}  // namespace zefirano

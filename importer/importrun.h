// SPDX-License-Identifier: GPL-3.0-or-later
// One import from start to end: read the inputs, merge them, write the folder.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "importer/dictionarybuilder.h"

namespace zefirano::import {

// A dictd dictionary to import.
struct DictdSource {
  std::string index;      // its .index file
  bool inverted = false;  // Italian-English, inverted; otherwise English-Italian
};

struct ImportOptions {
  std::vector<DictdSource> sources;  // merged in this order
  // Plain-text dictionaries, merged after the sources: a headword they give is answered by them
  // alone.
  std::vector<std::string> supplements;
  // Reviewed corrections of the sources' lines: with them, a headword that only the sources give
  // is kept only as they say.
  std::string corrections;
  std::string output;  // the folder to write
  // Lists of English words' counts (EnglishFrequencies::read) that order the reverse
  // dictionary's headwords, commoner first.
  std::vector<std::string> frequencies;
  // Also write the reverse (Italian-English) dictionary, ie_<initial>.txt, beside the files.
  bool reverse = false;
};

// What an import did, for its report.
struct ImportReport {
  std::map<std::string, std::size_t> linesPerFile;
  // The reverse (Italian-English) dictionary's files written beside them.
  std::map<std::string, std::size_t> reverseLinesPerFile;
  std::size_t entriesRead = 0;  // dictd entries and supplement lines
  bool corrected = false;       // corrections were applied
  ImportCounts counts;
  std::vector<std::string> warnings;  // harmless failures, such as an old folder not removed
};

// Runs an import. onWait is called when another import into the same place must end first.
// Throws ImportError; the output folder is then as it was.
ImportReport runImport(const ImportOptions& options, const std::function<void()>& onWait = {});

}  // namespace zefirano::import

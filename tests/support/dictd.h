// SPDX-License-Identifier: GPL-3.0-or-later
// Small dictd dictionaries and folder snapshots for the importer's tests.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/dictdnumber.h"
#include "tests/support/tempfolder.h"

namespace zefirano::testing {

// Compresses bytes as a gzip file at path.
void writeGzip(const std::string& path, const std::string& bytes);

// Writes a dictd dictionary (entries: headword and body in UTF-8) as NAME.index and NAME.dict,
// or NAME.dict.dz compressed, under folder; returns the index's path.
std::string writeDictd(const TempFolder& folder, const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& entries,
                       bool compressed);

// Every file, folder and link under root (not followed), by path relative to root: a file's
// bytes, "<folder>" or "-> target".
std::map<std::string, std::string> snapshot(const std::string& root);

// The names under folder that an import leaves only while it runs: ".*.zefirano-*".
std::vector<std::string> temporaryFolders(const std::string& folder);

}  // namespace zefirano::testing

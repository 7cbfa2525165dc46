// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a supplement: a plain-text dictionary in UTF-8, one line an English part.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zefirano::import {

// One line of a supplement: "ENGLISH == italiano; altro senso".
struct SupplementEntry {
  std::string english;               // UTF-8
  std::vector<std::string> italian;  // UTF-8, one a sense, in the order written
  std::size_t line = 0;              // from 1
};

// Parses one line of a supplement (without its line end). Returns false for a blank line or a
// comment (first character other than a blank '#'); throws ImportError "reason" (without file
// and line) for a malformed one: invalid UTF-8, a character outside Windows-1252, a control
// character, a missing separator " == ", an empty English part or sense.
bool parseSupplementLine(std::string_view line, SupplementEntry& entry);

// Reads the supplement at path and calls onEntry for each entry, in the order of the file. A line
// may end LF or CR LF. Throws ImportError "path:line: reason" for a malformed line, and
// "path: reason" for a file that cannot be read or holds no entry.
void readSupplement(const std::string& path,
                    const std::function<void(const SupplementEntry&)>& onEntry);

// One reviewed decision on a line of the dictd dictionaries, for a headword no supplement has.
struct Correction {
  enum class Kind {
    kKeep,     // "= ENGLISH": the line as the dictd dictionaries give it
    kReplace,  // "ENGLISH == italiano; altro senso": this line in its place
    kDrop,     // "- ENGLISH # reason": left out
  };
  Kind kind = Kind::kKeep;
  std::string english;               // UTF-8
  std::string key;                   // the headword it names, as the dictionary keys it
  std::vector<std::string> italian;  // UTF-8, the senses of a replacing line
  std::size_t line = 0;              // from 1
};

// Turns an English part (UTF-8) into the headword it names, as the dictionary keys it; empty
// when it names none.
using HeadwordKey = std::function<std::string(std::string_view englishUtf8)>;

// Reads a file of corrections and calls onCorrection for each, in the order of the file. A line
// is "= ENGLISH", "- ENGLISH # reason" (the reason is required), a supplement's line, blank or
// a comment. Headwords are compared by keyOf, as the dictionary keys them: "= cat" and
// "- CAT. # ..." name one. Throws ImportError as readSupplement does, for a line that names no
// headword, a kept or dropped line holding " == " (it names a headword alone), and a headword
// named twice, saying on which line it was named first.
void readCorrections(const std::string& path, const HeadwordKey& keyOf,
                     const std::function<void(const Correction&)>& onCorrection);

}  // namespace zefirano::import

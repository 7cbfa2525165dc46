// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/supplement.h"

#include <cstdio>
#include <map>

#include "format/entryformat.h"
#include "importer/dictdreader.h"
#include "importer/fileowners.h"
#include "importer/importerror.h"
#include "text/stringroutines.h"
#include "text/windows1252.h"

namespace zefirano::import {
namespace {

// The blanks around an English part and a sense.
constexpr std::string_view kBlanks = " ";

// Formats a code point as "U+" with at least four upper-case hex digits: 0xE9 gives "U+00E9" and
// 0x1F600 gives "U+1F600". Sixteen bytes hold even the widest value, "U+FFFFFFFF", with its NUL.
std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Checks that the line is text the dictionary can hold, character by character.
void checkCharacters(std::string_view line) {
  char32_t c = 0;
  // nextUtf8Character moves i past one whole character. at keeps where that character began, so
  // each message gives a byte position counted from 1.
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t at = i;
    if (!nextUtf8Character(line, i, c)) {
      throw ImportError("invalid UTF-8 at byte " + std::to_string(at + 1));
    }
    // Refuses the C0 controls, DEL and the C1 controls 0x80–0x9F. A tab is among them, so it is
    // refused here even though the blank test in parseSupplementLine skips it.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      throw ImportError("control character " + codePoint(c) + " at byte " + std::to_string(at + 1));
    }
    // windows1252FromUnicode gives '?' for a character it cannot map. A '?' that was written in
    // the line still passes.
    if (windows1252FromUnicode(c) == '?' && c != U'?') {
      throw ImportError("character " + codePoint(c) + " at byte " + std::to_string(at + 1) +
                        " is outside Windows-1252");
    }
  }
}

}  // namespace

bool parseSupplementLine(std::string_view line, SupplementEntry& entry) {
  const std::size_t first = line.find_first_not_of(" \t");
  // Blank and comment lines return before checkCharacters runs, so a comment may hold any bytes.
  if (first == std::string_view::npos || line[first] == '#') return false;
  checkCharacters(line);
  const std::size_t separator = line.find(kSeparator);
  if (separator == std::string_view::npos) throw ImportError("missing separator \" == \"");
  // Only spaces are trimmed from the English part. The Italian senses are trimmed one by one
  // below.
  const std::string_view english = trim(line.substr(0, separator), kBlanks);
  const std::string_view italian = line.substr(separator + kSeparator.size());
  if (english.empty()) throw ImportError("empty English part");
  if (italian.find(kSeparator) != std::string_view::npos)
    throw ImportError("more than one separator \" == \"");
  entry.english = english;
  // The caller may pass the same entry for every line, so senses from the line before are dropped
  // here.
  entry.italian.clear();
  std::size_t begin = 0;
  for (;;) {
    const std::size_t semicolon = italian.find(';', begin);
    // When no ';' remains, semicolon - begin wraps to a huge count and substr stops at the end.
    // For example, "gatto; micio" gives "gatto" and "micio", and "gatto;" ends with an empty
    // sense, which is refused.
    const std::string_view sense = trim(italian.substr(begin, semicolon - begin), kBlanks);
    if (sense.empty()) {
      // The message is "empty Italian part" only when nothing at all follows the separator. A line
      // such as "CAT == ;" is reported as an empty sense.
      throw ImportError(entry.italian.empty() && semicolon == std::string_view::npos
                            ? "empty Italian part"
                            : "empty sense in the Italian part");
    }
    entry.italian.emplace_back(sense);
    if (semicolon == std::string_view::npos) break;
    begin = semicolon + 1;
  }
  return true;
}

namespace {

// Calls parse for each line of the text file at path, without its line end (LF or CR LF) and a
// byte-order mark; parse returns whether the line held an entry. An ImportError it throws gets
// the path and line number in front. Throws "path: no entries" when no line held one.
void forEachTextLine(const std::string& path,
                     const std::function<bool(std::string_view, std::size_t)>& parse) {
  FileDescriptor fd = openRegularFile(path);
  std::size_t lineNumber = 0;
  std::size_t entries = 0;
  const auto parseLine = [&](std::string_view line) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    try {
      if (parse(line, lineNumber)) ++entries;
    } catch (const ImportError& error) {
      throw ImportError(path + ":" + std::to_string(lineNumber) + ": " + error.what());
    }
  };
  // The second callback runs for a line longer than kMaxEntryBytes, with that line's number.
  forEachLine(fd, path, kMaxEntryBytes, parseLine, [&](std::size_t line) {
    throw ImportError(path + ":" + std::to_string(line) + ": line longer than " +
                      std::to_string(kMaxEntryBytes) + " bytes");
  });
  if (entries == 0) throw ImportError(path + ": no entries");
}

}  // namespace

void readSupplement(const std::string& path,
                    const std::function<void(const SupplementEntry&)>& onEntry) {
  SupplementEntry entry;
  // One entry is reused for every line. Its line number is set only after a successful parse.
  forEachTextLine(path, [&](std::string_view line, std::size_t number) {
    if (!parseSupplementLine(line, entry)) return false;
    entry.line = number;
    onEntry(entry);
    return true;
  });
}

void readCorrections(const std::string& path, const HeadwordKey& keyOf,
                     const std::function<void(const Correction&)>& onCorrection) {
  Correction correction;
  SupplementEntry entry;
  // The line that named each headword first.
  std::map<std::string, std::size_t> named;
  forEachTextLine(path, [&](std::string_view line, std::size_t number) {
    // The correction is reused, so a kept or dropped line must not carry the senses of an earlier
    // replacing line.
    correction.italian.clear();
    // The prefix is tested before anything else. A supplement-style line that begins with "- " is
    // therefore read as a drop and needs a reason.
    if (line.substr(0, 2) == "= " || line.substr(0, 2) == "- ") {
      checkCharacters(line);
      const bool drop = line[0] == '-';
      std::string_view english = line.substr(2);
      // On a kept line, text after " # " is cut off as well, though it is not required. With no "
      // # ", substr keeps the whole rest.
      const std::size_t reason = english.find(" # ");
      if (drop &&
          (reason == std::string_view::npos || trim(english.substr(reason + 3), kBlanks).empty())) {
        throw ImportError("a dropped line needs its reason after \" # \"");
      }
      english = trim(english.substr(0, reason), kBlanks);
      if (english.empty()) throw ImportError("empty English part");
      // "= CAT == gatto" would name the headword "CAT == GATTO", which no line has.
      if (english.find(kSeparator) != std::string_view::npos) {
        throw ImportError(std::string(drop ? "a dropped" : "a kept") +
                          " line names its headword alone, without \" == \"");
      }
      correction.kind = drop ? Correction::Kind::kDrop : Correction::Kind::kKeep;
      correction.english = english;
    } else {
      if (!parseSupplementLine(line, entry)) return false;
      correction.kind = Correction::Kind::kReplace;
      // Moving out of entry is harmless, because parseSupplementLine assigns english and clears
      // italian on its next use.
      correction.english = std::move(entry.english);
      correction.italian = std::move(entry.italian);
    }
    correction.key = keyOf(correction.english);
    if (correction.key.empty()) {
      throw ImportError("'" + correction.english + "' names no headword");
    }
    // Duplicates are found by key, not by text. For example, "= cat" and "- CAT. # x" collide when
    // keyOf maps both to one headword. The key is turned back from Windows-1252 to UTF-8 for the
    // message.
    if (const auto [first, fresh] = named.emplace(correction.key, number); !fresh) {
      throw ImportError(utf8FromWindows1252(correction.key) + " is named twice (first on line " +
                        std::to_string(first->second) + ")");
    }
    correction.line = number;
    onCorrection(correction);
    return true;
  });
}

}  // namespace zefirano::import

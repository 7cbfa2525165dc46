// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/reference.h"

namespace zefirano::reference {
namespace {

// Separator between the English and the Italian part: pane lines are always rebuilt with it, and
// in the sweep its 4 bytes mark where the Italian part starts.
const std::string kSep = " == ";

// Thrown to end a read or a lookup. runLookup copies its message into Outcome::error; readLines
// only records that one was thrown.
struct Stop {
  std::string message;
};

// A file read the plain way: one byte at a time.
class PlainFile {
 public:
  // Holds a reference to bytes, so the string must outlive the reader. In runLookup it points into
  // the Files map, which openFile returns by reference.
  PlainFile(const std::string& bytes, std::size_t maxLineLength)
      : bytes_(bytes), maxLineLength_(maxLineLength) {}

  // A 0x1A byte ends the file only when it sits where the next line would begin. For "A\n\x1AB",
  // the reader yields "A" and then reports the end; a 0x1A inside a line is read as an ordinary
  // byte.
  bool atEnd() const { return pos_ >= bytes_.size() || bytes_[pos_] == '\x1A'; }

  // Consumes bytes up to and including the LF, which is not returned. Every other byte, CR
  // included, counts toward the limit before CRs are dropped. Returns "" once at the end, so
  // callers test atEnd() to tell an empty line from the end.
  std::string readLine() {
    std::string line;
    if (atEnd()) return line;
    std::size_t length = 0;  // the line's bytes, CRs included
    while (pos_ < bytes_.size()) {
      const char c = bytes_[pos_++];
      if (c == '\n') break;
      // The count is raised before the test, so a line of exactly maxLineLength bytes passes. With
      // a limit of 3, "ab\r\n" gives "ab", while "abcd" throws on its fourth byte with pos_
      // already past it.
      if (++length > maxLineLength_) throw Stop{"I/O error 75"};
      if (c == '\r') continue;  // before an LF it belongs to the terminator; otherwise dropped
      line += c;
    }
    return line;
  }

 private:
  const std::string& bytes_;
  std::size_t maxLineLength_;
  // Index of the next unread byte; it only moves forward.
  std::size_t pos_ = 0;
};

// Initials 0xC9 and 0xC0 get fixed two-byte sequences so the name matches the UTF-8 keys of Files.
// Any other byte is appended as it is.
std::string fileName(unsigned char initial) {
  std::string name = "ei_";
  if (initial == 0xC9) {
    name += "\xC3\x89";
  } else if (initial == 0xC0) {
    name += "\xC3\x80";
  } else {
    name += static_cast<char>(initial);
  }
  return name + ".txt";
}

// The result list. count() gives the rows it would take on screen at wrapWidth, and the sweep
// stops once that passes 100.
struct Pane {
  std::vector<std::string> lines;
  int wrapWidth;
  int count() const {
    int n = 0;
    for (const std::string& line : lines) n += displayedLines(line, wrapWidth);
    return n;
  }
};

// A missing name ends the lookup with "File not found". The returned reference lives as long as
// files does.
const std::string& openFile(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  if (it == files.end()) throw Stop{"File not found"};
  return it->second;
}

// Position (1-based) of the first occurrence of part in text, or 0.
std::size_t firstPosition(const std::string& text, const std::string& part) {
  // Returning early on empty input also keeps part.size() - 1 from wrapping around below. For
  // example, firstPosition("CAT == GATTO", " == ") is 4.
  if (text.empty() || part.empty()) return 0;
  // Only starts that leave room for the whole part are tried: with a text of 5 bytes and a part of
  // 4, i runs over 1 and 2.
  for (std::size_t i = 1; i + part.size() - 1 <= text.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < part.size(); ++k) same = same && text[i - 1 + k] == part[k];
    if (same) return i;
  }
  return 0;
}

// Counts every 1-based start where part matches, overlaps included: "AAA" holds "AA" twice. An
// empty part matches at each position, so the count equals text.size(). The bounds test inside the
// inner loop stops a match from running past the text.
int countOccurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < part.size() && same; ++k) {
      same = i - 1 + k < text.size() && text[i - 1 + k] == part[k];
    }
    if (same) ++n;
  }
  return n;
}

}  // namespace

// Rounds up: 25 characters at width 10 give (25 + 9) / 10 = 3 rows. An empty line, or a width of 0
// or less, takes one row.
int displayedLines(const std::string& line, int width) {
  if (width <= 0 || line.empty()) return 1;
  return static_cast<int>((line.size() + static_cast<std::size_t>(width) - 1) /
                          static_cast<std::size_t>(width));
}

// The do-while pushes a line before testing for the end. Empty bytes therefore give [""], "a\n"
// gives ["a"], and "a\n\n" gives ["a", ""].
std::vector<std::string> readLines(const std::string& bytes, std::size_t maxLineLength,
                                   bool* tooLong) {
  PlainFile file(bytes, maxLineLength);
  std::vector<std::string> lines;
  // Cleared first, so a reused flag reports only this call.
  if (tooLong != nullptr) *tooLong = false;
  try {
    do {
      lines.push_back(file.readLine());
    } while (!file.atEnd());
  } catch (const Stop&) {
    if (tooLong != nullptr) *tooLong = true;
  }
  return lines;
}

Outcome runLookup(const std::string& query, bool sweep, const Files& files, int wrapWidth,
                  std::size_t maxLineLength) {
  Outcome outcome;
  Pane pane{{}, wrapWidth};
  int position = 0;
  // Every progress update passes through here, so Outcome::positions keeps the whole sequence,
  // repeats included.
  auto setPosition = [&](int p) {
    position = p;
    outcome.positions.push_back(p);
  };
  try {
    setPosition(0);
    // The headword phase.
    std::string name = "ei_" + query.substr(0, 1) + ".txt";
    // Refused before any file is opened, so positions hold only the first 0.
    if (!query.empty() && (query[0] == '\0' || query[0] == '/')) throw Stop{"Invalid filename"};
    // Bytes from 0x80 upward go through fileName, so the accented initials map to their UTF-8 file
    // names.
    if (!query.empty() && static_cast<unsigned char>(query[0]) >= 0x80) {
      name = fileName(static_cast<unsigned char>(query[0]));
    }
    PlainFile headwordFile(openFile(files, name), maxLineLength);
    bool found = false;
    for (;;) {
      const std::string line = headwordFile.readLine();
      std::string english;
      std::string italian;
      if (!line.empty()) {
        // split ends at the last '=' (1-based). For "CAT == GATTO" that is 6, so english is
        // substr(0, 3) = "CAT" and italian is substr(7) = "GATTO". A line with two separators
        // keeps the first one inside english.
        std::size_t split = 1;
        for (std::size_t i = 1; i <= line.size(); ++i) {
          if (line[i - 1] == '=') split = i;
        }
        if (split > 3) english = line.substr(0, split - 3);
        if (split + 2 <= line.size()) italian = line.substr(split + 1);
        // Exact byte comparison with the query; empty lines are skipped.
        if (english == query) {
          pane.lines.push_back(english + kSep + italian);
          found = true;
          setPosition(0);
        }
      }
      // The end test comes first, but on a match the loop stops after that line, so at most one
      // headword line is added.
      if (headwordFile.atEnd()) break;
      if (found) break;
    }
    if (sweep) {
      // The 35-dash divider also counts toward pane.count().
      pane.lines.push_back(std::string(35, '-'));
      setPosition(0);
      // The 38 files below move the position from 1 to 38 under a maximum of 39.
      outcome.maximum = 39;
      // The two accented initials come first, then the digits, then the letters. Any of the 38
      // files that is missing ends the lookup through openFile.
      std::vector<unsigned char> initials = {0xC9, 0xC0};
      for (char c = '0'; c <= '9'; ++c) initials.push_back(static_cast<unsigned char>(c));
      for (char c = 'A'; c <= 'Z'; ++c) initials.push_back(static_cast<unsigned char>(c));
      for (unsigned char initial : initials) {
        // The position moves before the file is opened, so a missing file still records its step.
        setPosition(position + 1);
        PlainFile file(openFile(files, fileName(initial)), maxLineLength);
        for (;;) {
          const std::string line = file.readLine();
          // Splits at the first separator. "CAT == GATTO" gives p = 4, english "CAT" and italian
          // from byte 3 + 4 = 7, "GATTO". A line without a separator becomes english with an empty
          // italian.
          const std::size_t p = firstPosition(line, kSep);
          const std::string english = p == 0 ? line : line.substr(0, p - 1);
          const std::string italian = p == 0 ? std::string() : line.substr(p - 1 + kSep.size());
          // A case-sensitive substring match anywhere in the English part. An empty query matches
          // every non-empty line.
          if (countOccurrences(english, query) > 0) pane.lines.push_back(english + kSep + italian);
          if (file.atEnd()) break;
          // The test follows the add, so when it fires the pane already holds more than 100 rows.
          // It ends only the current file.
          if (pane.count() > 100) break;
        }
      }
      // Set only when all 38 files were read without a Stop.
      outcome.sweepEnded = true;
    }
    setPosition(0);
  } catch (const Stop& stop) {
    outcome.error = stop.message;
  }
  outcome.lines = pane.lines;
  return outcome;
}

}  // namespace zefirano::reference

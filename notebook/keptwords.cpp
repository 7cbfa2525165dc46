// SPDX-License-Identifier: GPL-3.0-or-later
#include "notebook/keptwords.h"

#include <ctime>

namespace zefirano {
namespace {

// The number of tab-separated fields in a line: headword, senses, sentence, date. keptWordOfLine
// refuses a line with more or fewer.
constexpr std::size_t kFields = 4;

// A backslash is escaped as well as tab, CR and LF, so text that already holds a backslash
// survives the round trip. A field holding backslash then 't' is written as three bytes,
// backslash, backslash, 't', which unescapedFields reads back as a backslash and a 't', not as a
// tab.
void appendEscaped(std::string& out, std::string_view field) {
  for (const char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

// Splits an escaped line into its fields; nothing when an escape is unknown.
std::optional<std::vector<std::string>> unescapedFields(std::string_view line) {
  // Starts with one empty field, so n raw tabs always give n + 1 fields. For example "A\tB\t\tD"
  // gives four fields, the third of them empty.
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c != '\\') {
      fields.back() += c;
    } else if (++i == line.size()) {
      return std::nullopt;
    } else if (line[i] == '\\') {
      fields.back() += '\\';
    } else if (line[i] == 't') {
      fields.back() += '\t';
    } else if (line[i] == 'n') {
      fields.back() += '\n';
    } else if (line[i] == 'r') {
      fields.back() += '\r';
    } else {
      // Any other escape, such as a backslash before 'x', refuses the line rather than guessing
      // what it meant.
      return std::nullopt;
    }
  }
  return fields;
}

}  // namespace

// Writes the fields in the order that keptWordOfLine reads them back by position. Only the
// separating tabs are raw, since appendEscaped turns every tab inside a field into an escape.
std::string keptWordLine(const KeptWord& word) {
  std::string line;
  appendEscaped(line, word.headword);
  line += '\t';
  appendEscaped(line, word.senses);
  line += '\t';
  appendEscaped(line, word.sentence);
  line += '\t';
  appendEscaped(line, word.date);
  return line;
}

std::optional<KeptWord> keptWordOfLine(std::string_view line) {
  std::optional<std::vector<std::string>> fields = unescapedFields(line);
  // The headword is the record's key, so a line whose headword is empty is no kept word, even when
  // it has four fields.
  if (!fields || fields->size() != kFields || (*fields)[0].empty()) return std::nullopt;
  return KeptWord{std::move((*fields)[0]), std::move((*fields)[1]), std::move((*fields)[2]),
                  std::move((*fields)[3])};
}

std::string todaysDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // Sixteen bytes hold "YYYY-MM-DD" and its NUL with room to spare for a four-digit year.
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The key given to KeyedLineFile is the unescaped headword, compared byte for byte. A line that
// does not parse has no key, so the file keeps it as a damaged line instead of matching or
// dropping it.
KeptWords::KeptWords(const std::string& folder)
    : file_(folder, kKeptWordsFile, [](std::string_view line) -> std::optional<std::string> {
        if (std::optional<KeptWord> word = keptWordOfLine(line)) return word->headword;
        return std::nullopt;
      }) {}

StoreError KeptWords::load() {
  return file_.load();
}

void KeptWords::keep(const KeptWord& word) {
  // set removes every earlier line of this headword wherever it stood and appends the new one, so
  // a word kept again moves to the newest place.
  file_.set(word.headword, keptWordLine(word));
}

void KeptWords::remove(const std::string& headword) {
  file_.remove(headword);
}

StoreError KeptWords::save() {
  return file_.save();
}

std::vector<KeptWord> KeptWords::words() const {
  std::vector<KeptWord> words;
  for (const std::string& line : file_.lines()) {
    // Comments, blank lines and damaged lines are skipped; each call parses every line again.
    if (!file_.isRecord(line)) continue;
    if (std::optional<KeptWord> word = keptWordOfLine(line)) words.push_back(std::move(*word));
  }
  return words;
}

// A linear scan that compares the headword exactly, so case must match as the dictionary writes
// it.
bool KeptWords::contains(std::string_view headword) const {
  for (const std::string& line : file_.lines()) {
    if (!file_.isRecord(line)) continue;
    if (std::optional<KeptWord> word = keptWordOfLine(line); word && word->headword == headword) {
      return true;
    }
  }
  return false;
}

}  // namespace zefirano

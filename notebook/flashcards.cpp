// SPDX-License-Identifier: GPL-3.0-or-later
#include "notebook/flashcards.h"

#include "format/letters.h"

namespace zefirano {
namespace {

// The field as the format writes it: quoted when quoteIf says so, its quotes doubled.
void appendField(std::string& out, std::string_view field, std::string_view quoteIf,
                 bool quoteCommentMark) {
  const bool quoted = field.find_first_of(quoteIf) != std::string_view::npos ||
                      (quoteCommentMark && field.starts_with('#'));
  if (!quoted) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

ExportFormat exportFormatOf(std::string_view fileName) {
  if (fileName.size() >= 4 && upperCaseLetters(fileName.substr(fileName.size() - 4)) == ".CSV") {
    return ExportFormat::kCsv;
  }
  return ExportFormat::kAnki;
}

std::string exportText(const std::vector<KeptWord>& words, ExportFormat format) {
  const bool anki = format == ExportFormat::kAnki;
  const char separator = anki ? '\t' : ',';
  const std::string_view lineEnd = anki ? "\n" : "\r\n";
  // Anki reads a line beginning with '#' as a comment, so a first field that begins so is
  // quoted too; a quoted field may hold the separator, a line end and doubled quotes.
  const std::string_view quoteIf = anki ? std::string_view("\t\r\n\"") : ",\r\n\"";
  std::string text;
  if (anki) text += "#separator:tab\n#html:false\n#columns:";
  for (const char* column : kExportColumns) {
    if (column != kExportColumns[0]) text += separator;
    text += column;
  }
  text += lineEnd;
  for (const KeptWord& word : words) {
    appendField(text, word.headword, quoteIf, anki);
    text += separator;
    appendField(text, word.sentence, quoteIf, anki);
    text += separator;
    appendField(text, word.senses, quoteIf, anki);
    text += lineEnd;
  }
  return text;
}

StoreError exportWords(const std::vector<KeptWord>& words, const std::string& path) {
  return writeAtomically(path, exportText(words, exportFormatOf(path)));
}

}  // namespace zefirano

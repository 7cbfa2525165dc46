// SPDX-License-Identifier: GPL-3.0-or-later
// The kept words exported for flashcard programs and spreadsheets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notebook/keptwords.h"
#include "notebook/storefile.h"

namespace zefirano {

enum class ExportFormat {
  // Anki's text import: UTF-8, the headers #separator:tab, #html:false and #columns:, one note a
  // line of three tab-separated fields (the English word, its sentence, the Italian senses); a
  // field holding a tab, a line end or a double quote, or beginning with '#', is put in double
  // quotes, its quotes doubled.
  kAnki,
  // RFC 4180: a header row, comma-separated fields, CR LF line ends, a field holding a comma, a
  // double quote, a CR or an LF put in double quotes, its quotes doubled.
  kCsv,
};

// The names of the three exported fields, in their order.
inline constexpr const char* kExportColumns[] = {"Inglese", "Frase", "Italiano"};

// The format of an export file's name: kCsv for a name ending in ".csv" (in any case), else kAnki.
ExportFormat exportFormatOf(std::string_view fileName);

// The text of the words in format.
std::string exportText(const std::vector<KeptWord>& words, ExportFormat format);

// Writes the words to path in the format of its name, in one step.
StoreError exportWords(const std::vector<KeptWord>& words, const std::string& path);

}  // namespace zefirano

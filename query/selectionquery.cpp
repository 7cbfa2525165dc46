// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/selectionquery.h"

#include "format/letters.h"
#include "query/cleanquery.h"
#include "query/readerquery.h"

namespace zefirano {

// Both cleaners capitalize only a-z; upperCaseLetters then capitalizes the other letters that have
// capitals, so both modes give the same case.
std::string queryFromSelection(std::string_view selection, bool baseForms) {
  return upperCaseLetters(baseForms ? cleanReaderQuery(selection) : CleanQuery(selection));
}

}  // namespace zefirano

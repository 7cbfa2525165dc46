// SPDX-License-Identifier: GPL-3.0-or-later
// A lookup the window makes, wherever its text comes from.
#pragma once

#include <QString>
#include <utility>

namespace zefirano {

// Where the text of a lookup comes from.
enum class LookupOrigin {
  kQueryBox,    // the query box, already cleaned: the button's click (F2 without base forms)
  kSourcePane,  // a selection, or the word at the caret, in the upper pane
  kResultPane,  // a selection in the result pane, to follow a word of an answer
  kDesktop,     // handed over by `zefirano --lookup` or `--selection`
  kSuggestion,  // a suggestion of the miss row
};

// Which way a lookup goes.
enum class LookupDirection { kEnglishToItalian };

// One lookup: the text as selected, where it came from, and the sentence around it.
struct LookupRequest {
  LookupRequest() = default;
  LookupRequest(QString selected, LookupOrigin from) : text(std::move(selected)), origin(from) {}

  QString text;
  LookupOrigin origin = LookupOrigin::kQueryBox;
  // The sentence around the selection, where it is known, and the selection's place in it
  // (-1: unknown).
  QString sentence;
  qsizetype selectionStart = -1;
  LookupDirection direction = LookupDirection::kEnglishToItalian;
};

}  // namespace zefirano

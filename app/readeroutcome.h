// SPDX-License-Identifier: GPL-3.0-or-later
// What a reader's lookup reached, and the row over the result pane that says so.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/runlookup.h"

namespace zefirano {

// How a headword was reached from the text looked up. The row names the routes other than the
// exact one with their tags, in this order.
enum class Route {
  kExact,     // the query's own entry
  kBaseForm,  // a base form of the query (WENT: GO)
  kPhrase,    // a phrase of the sentence around the selection
  kItalian,   // the Italian direction
  kPersonal,  // the user's own entry
};

// One headword that a lookup showed, and its route.
struct ReachedHeadword {
  std::string headword;  // Windows-1252, as the dictionary writes it
  Route route = Route::kExact;
};

// What a lookup reached, in the order shown.
struct ReaderOutcome {
  std::vector<ReachedHeadword> reached;
};

// Derives the outcome of a lookup from what it showed: the English parts of the headword
// phase's result lines (before the sweep's divider) and the base forms the lookup was given.
// A headword equal to the query is exact, one among the bases a base form. This is the one
// place that guesses the routes from the lines: once the lookup reports its outcome itself,
// only this function changes.
ReaderOutcome outcomeFromResults(std::string_view query, const std::vector<std::string>& headwords,
                                 const BaseFormList& bases);

// The tag the row shows for a route; empty for the exact one.
QString routeTag(Route route);

// The text as the row shows it: the selection with blanks and punctuation trimmed at both
// ends, line breaks and runs of blanks inside made one space, as the user selected it.
QString rowSelection(const QString& selected);

// The row for a lookup that reached something: «TEXT» → HEAD[, HEAD…] (how), the tags of the
// routes other than exact in the order of Route, joined by ", ".
QString hitRowText(const QString& selected, const ReaderOutcome& outcome);

}  // namespace zefirano

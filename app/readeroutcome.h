// SPDX-License-Identifier: GPL-3.0-or-later
// The row over the result pane that says what a reader's lookup reached, and how.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/runlookup.h"

namespace zefirano {

// The tag the row shows for a route; empty for the exact one.
QString routeTag(HeadwordRoute route);

// The text as the row shows it: the selection with blanks and punctuation trimmed at both
// ends, line breaks and runs of blanks inside made one space, as the user selected it.
QString rowSelection(const QString& selected);

// The row for a lookup that reached something: «TEXT» → HEAD[, HEAD…] (how), each headword
// once, and the tags of the routes other than exact in the order of HeadwordRoute, joined by
// ", ". The outcome is the lookup's own: the row is made of data, never of the pane's text.
QString hitRowText(const QString& selected, const LookupOutcome& outcome);

}  // namespace zefirano

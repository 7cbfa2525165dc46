// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readeroutcome.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "text/windows1252.h"

namespace zefirano {

QString routeTag(HeadwordRoute route) {
  switch (route) {
    case HeadwordRoute::kExact:
      return {};
    case HeadwordRoute::kBaseForm:
      return QStringLiteral("forma base");
    case HeadwordRoute::kPhrase:
      return QStringLiteral("dalla frase");
    case HeadwordRoute::kItalian:
      return QStringLiteral("italiano → inglese");
    case HeadwordRoute::kPersonal:
      return QStringLiteral("voce tua");
  }
  // Reached only for a value outside the listed routes, such as one cast from an integer; the row
  // then shows no tag for it.
  return {};
}

QString rowSelection(const QString& selected) {
  QString text = selected;
  text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
  text.replace(QChar::LineSeparator, QLatin1Char(' '));
  text.replace(QChar(0xAD), QString());  // a soft hyphen is no part of the word
  // With the separators turned into spaces, simplified trims both ends and makes each inner run of
  // whitespace one space, so "  big   dog " becomes "big dog".
  text = text.simplified();
  auto trimmed = [](QChar c) { return c.isSpace() || c.isPunct(); };
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && trimmed(text[start])) ++start;
  while (end > start && trimmed(text[end - 1])) --end;
  // Only the ends lose punctuation: "(don't!)" becomes don't, and its inner apostrophe is kept.
  return text.mid(start, end - start);
}

QString hitRowText(const QString& selected, const LookupOutcome& outcome) {
  QStringList heads;
  std::array<bool, static_cast<std::size_t>(HeadwordRoute::kPersonal) + 1> routes{};
  for (const ReachedHeadword& reached : outcome.headwords) {
    const QString head = QString::fromStdString(utf8FromWindows1252(reached.headword));
    // A headword reached by several routes is listed once, in the place where it first came.
    if (!heads.contains(head)) heads << head;
    routes[static_cast<std::size_t>(reached.route)] = true;
  }
  QStringList tags;
  // Walking the flags by value puts the tags in HeadwordRoute's order, whatever order the
  // headwords came in; index 0 is never tagged.
  for (std::size_t route = 1; route < routes.size(); ++route) {
    if (routes[route]) tags << routeTag(static_cast<HeadwordRoute>(route));
  }
  QString text = QStringLiteral("«%1» → %2").arg(rowSelection(selected), heads.join(", "));
  if (!tags.isEmpty()) text += QStringLiteral(" (%1)").arg(tags.join(", "));
  return text;
}

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readeroutcome.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "text/windows1252.h"

namespace zefirano {

ReaderOutcome outcomeFromResults(std::string_view query, const std::vector<std::string>& headwords,
                                 const BaseFormList& bases) {
  ReaderOutcome outcome;
  for (const std::string& headword : headwords) {
    const bool seen = std::any_of(outcome.reached.begin(), outcome.reached.end(),
                                  [&](const ReachedHeadword& r) { return r.headword == headword; });
    if (seen) continue;
    Route route = Route::kExact;
    if (headword != query &&
        std::find(bases.bases.begin(), bases.bases.end(), headword) != bases.bases.end()) {
      route = Route::kBaseForm;
    }
    outcome.reached.push_back({headword, route});
  }
  return outcome;
}

QString routeTag(Route route) {
  switch (route) {
    case Route::kExact:
      return {};
    case Route::kBaseForm:
      return QStringLiteral("forma base");
    case Route::kPhrase:
      return QStringLiteral("dalla frase");
    case Route::kItalian:
      return QStringLiteral("italiano → inglese");
    case Route::kPersonal:
      return QStringLiteral("voce tua");
  }
  return {};
}

QString rowSelection(const QString& selected) {
  QString text = selected;
  text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
  text.replace(QChar::LineSeparator, QLatin1Char(' '));
  text.replace(QChar(0xAD), QString());  // a soft hyphen is no part of the word
  text = text.simplified();
  auto trimmed = [](QChar c) { return c.isSpace() || c.isPunct(); };
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && trimmed(text[start])) ++start;
  while (end > start && trimmed(text[end - 1])) --end;
  return text.mid(start, end - start);
}

QString hitRowText(const QString& selected, const ReaderOutcome& outcome) {
  QStringList heads;
  std::array<bool, 5> routes{};
  for (const ReachedHeadword& reached : outcome.reached) {
    heads << QString::fromStdString(utf8FromWindows1252(reached.headword));
    routes[static_cast<std::size_t>(reached.route)] = true;
  }
  QStringList tags;
  for (std::size_t route = 1; route < routes.size(); ++route) {
    if (routes[route]) tags << routeTag(static_cast<Route>(route));
  }
  QString text = QStringLiteral("«%1» → %2").arg(rowSelection(selected), heads.join(", "));
  if (!tags.isEmpty()) text += QStringLiteral(" (%1)").arg(tags.join(", "));
  return text;
}

}  // namespace zefirano

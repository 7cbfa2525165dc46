// SPDX-License-Identifier: GPL-3.0-or-later
// The row that tells the reader a lookup found nothing, and offers the words meant.
#pragma once

#include <QFrame>
#include <QStringList>
#include <array>

class QLabel;
class QPushButton;

namespace zefirano {

// A row over the top of the result pane: which text was looked up and that no entry has it,
// then up to five suggestions, each a button that a click, Space or Enter chooses. The
// suggestions come later than the miss: until then the row says that it is looking for them.
class MissRow : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kMaxSuggestions = 5;

  explicit MissRow(QWidget* parent = nullptr);

  // Shows the miss of query, with the suggestions still to come.
  void showMiss(const QString& query);

  // Shows the suggestions for the miss on show (none: says that there are none).
  void showSuggestions(const QStringList& words);

  // The query of the miss on show.
  const QString& query() const { return query_; }

  // The suggestions on show, in order.
  QStringList suggestions() const;

  // The button of the index-th suggestion.
  QPushButton* suggestionButton(int index) const {
    return buttons_[static_cast<std::size_t>(index)];
  }

  // The text of the message (the miss, and whether suggestions follow).
  QString message() const;

 protected:
  void changeEvent(QEvent* event) override;

 signals:
  // The reader chose a suggestion.
  void suggestionChosen(const QString& word);

 private:
  QString query_;
  QLabel* message_ = nullptr;
  std::array<QPushButton*, kMaxSuggestions> buttons_{};
};

}  // namespace zefirano

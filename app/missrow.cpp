// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/missrow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zefirano {

// Builds the row: a plain-text message label, then kMaxSuggestions flat buttons named
// Suggerimento1 to Suggerimento5, then a stretch that packs them to the left.
MissRow::MissRow(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::NoFrame);
  setAutoFillBackground(true);
  // The pale yellow Window colour shows only because autoFillBackground is set; it sets the row
  // apart from the result pane beneath it.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(255, 248, 220));
  setPalette(colours);
  setAccessibleName(QStringLiteral("Voce non trovata"));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(6);
  message_ = new QLabel(this);
  message_->setTextFormat(Qt::PlainText);
  message_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(message_);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("Suggerimento%1").arg(i + 1));
    button->setFlat(true);
    // A flat button shows no focus of its own: a frame in the selection's colour does.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 2px solid transparent; padding: 0 3px; }"
                       "QPushButton:focus { border-color: palette(highlight); }"));
    // Enter chooses the focused suggestion, as Space does.
    button->setAutoDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    // Each button stays hidden until showSuggestions fills it, and suggestions() treats a hidden
    // button as unused.
    button->hide();
    // The word comes from the "word" property at click time, not from the caption, whose
    // ampersands are doubled.
    connect(button, &QPushButton::clicked, this,
            [this, button] { emit suggestionChosen(button->property("word").toString()); });
    buttons_[i] = button;
    layout->addWidget(button);
  }
  layout->addStretch(1);
  // A FontChange sent to itself gives the buttons the underlined font at once, before any real
  // font change reaches the row.
  QEvent fontChange(QEvent::FontChange);
  changeEvent(&fontChange);
}

void MissRow::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  // The suggestions look like links, in the row's font as it is rescaled.
  if (event->type() == QEvent::FontChange) {
    QFont underlined = font();
    underlined.setUnderline(true);
    for (QPushButton* button : buttons_) button->setFont(underlined);
  }
}

void MissRow::showMiss(const QString& query) {
  query_ = query;
  message_->setText(QStringLiteral("«%1»: nessuna voce. Cerco suggerimenti…").arg(query));
  for (QPushButton* button : buttons_) button->hide();
  setAccessibleDescription(message_->text());
  show();
}

void MissRow::showSuggestions(const QStringList& words) {
  // Caps the list at kMaxSuggestions: seven words show the first five, and two words show two
  // buttons and hide the other three.
  const int shown = static_cast<int>(std::min<qsizetype>(words.size(), kMaxSuggestions));
  message_->setText(shown > 0
                        ? QStringLiteral("«%1»: nessuna voce. Forse cercavi:").arg(query_)
                        : QStringLiteral("«%1»: nessuna voce, nessun suggerimento.").arg(query_));
  for (int i = 0; i < kMaxSuggestions; ++i) {
    QPushButton* button = buttons_[static_cast<std::size_t>(i)];
    if (i < shown) {
      button->setProperty("word", words[i]);
      // Doubling each ampersand makes a word such as "R&B" show as written instead of marking an
      // access key.
      button->setText(QString(words[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
      button->setAccessibleName(QStringLiteral("Suggerimento: %1").arg(words[i]));
      button->setAccessibleDescription(QStringLiteral("Cerca %1 nel dizionario").arg(words[i]));
      button->show();
    } else {
      button->hide();
    }
  }
  // The description follows the message, so assistive technologies describe the row's new state.
  setAccessibleDescription(message_->text());
}

QStringList MissRow::suggestions() const {
  QStringList words;
  for (const QPushButton* button : buttons_) {
    // isHidden, unlike isVisible, ignores whether the row itself is shown, so the list stays right
    // while the row is hidden.
    if (!button->isHidden()) words.push_back(button->property("word").toString());
  }
  return words;
}

QString MissRow::message() const {
  return message_->text();
}

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's multi-line text boxes.
#pragma once

#include <QPlainTextEdit>
#include <utility>

class QTextBlock;

namespace zefirano {

// A word-wrapping text box without scroll bars whose context menu is the window's popup menu.
// Like a plain text box it has no drag-and-drop of text: pressing inside a selection and dragging
// selects anew, and nothing dragged from another program is dropped into it (F3 pastes).
class TextPane : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TextPane(QWidget* parent = nullptr);

  // Returns the number of lines the pane shows: a wrapped line counts once per displayed line,
  // and an empty pane has none.
  int displayedLineCount() const;

  // Returns the number of lines the pane shows for one block of its text.
  int displayedLineCount(const QTextBlock& block) const;

  // Returns the selected text with line breaks as CR LF.
  QString selectedTextCrLf() const;

  // Returns the whole text with line breaks as CR LF.
  QString textCrLf() const;

  // Keeps the top height pixels of the pane clear of text (for a row laid over it).
  void setTopMargin(int height);

  // The start and end of the word at position in text: letters, digits and marks, with the
  // apostrophes (' and ’) and hyphens that stand between two of them (Don't, o'clock,
  // mother-in-law). At the end of a word, or just after it, the word before; start == end
  // where there is none.
  static std::pair<qsizetype, qsizetype> wordBounds(const QString& text, qsizetype position);

  // The sentence of text around the selection from start to end: from after the last ". ",
  // "! " or "? " (or line break) before it to the next one after it, and where the selection
  // starts in it.
  struct Sentence {
    QString text;
    qsizetype selectionStart = -1;
  };
  static Sentence sentenceAround(const QString& text, qsizetype start, qsizetype end);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's multi-line text boxes.
#pragma once

#include <QPlainTextEdit>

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

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace zefirano

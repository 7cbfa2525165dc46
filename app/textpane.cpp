// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textpane.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace zefirano {

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  setAcceptDrops(false);
}

int TextPane::displayedLineCount() const {
  const QTextDocument* text = document();
  if (text->isEmpty()) return 0;
  int count = 0;
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
    count += displayedLineCount(block);
  }
  return count;
}

int TextPane::displayedLineCount(const QTextBlock& block) const {
  if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout())) {
    layout->ensureBlockLayout(block);
  }
  const QTextLayout* lines = block.layout();
  return lines != nullptr && lines->lineCount() > 0 ? lines->lineCount() : 1;
}

QString TextPane::selectedTextCrLf() const {
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return text;
}

QString TextPane::textCrLf() const {
  QString text = toPlainText();
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text;
}

void TextPane::mousePressEvent(QMouseEvent* event) {
  // A press inside the selection would start dragging the selected text away: it places the
  // caret instead, from where a drag selects. Shift+click still extends the selection.
  if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)) {
    QTextCursor caret = textCursor();
    if (caret.hasSelection()) {
      caret.clearSelection();
      setTextCursor(caret);
    }
  }
  QPlainTextEdit::mousePressEvent(event);
}

void TextPane::dragEnterEvent(QDragEnterEvent* event) {
  event->ignore();
}

void TextPane::dragMoveEvent(QDragMoveEvent* event) {
  event->ignore();
}

void TextPane::dropEvent(QDropEvent* event) {
  event->ignore();
}

void TextPane::setTopMargin(int height) {
  setViewportMargins(0, height, 0, 0);
}

}  // namespace zefirano

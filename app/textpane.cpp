// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textpane.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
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

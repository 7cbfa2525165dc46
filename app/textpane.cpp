// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textpane.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace zefirano {

// Wrapping anywhere as a fallback breaks a long unspaced token at the pane's edge instead of
// widening the text; Tab moves the focus instead of typing a tab.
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
  // An empty document still has one empty block, and returning 0 here keeps that block from
  // counting as a line.
  if (text->isEmpty()) return 0;
  int count = 0;
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
    count += displayedLineCount(block);
  }
  return count;
}

int TextPane::displayedLineCount(const QTextBlock& block) const {
  if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout())) {
    // Laying the block out on the spot gives its line count right after it is inserted, before any
    // paint.
    layout->ensureBlockLayout(block);
  }
  const QTextLayout* lines = block.layout();
  // A block with no layout or no lines yet, such as an empty line, still takes one line on screen.
  return lines != nullptr && lines->lineCount() > 0 ? lines->lineCount() : 1;
}

QString TextPane::selectedTextCrLf() const {
  QString text = textCursor().selectedText();
  // Each block break in a selection comes as U+2029, which other programs would not read as a line
  // break.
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

void TextPane::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  if (!hasFocus()) return;
  // The focus is shown by a frame in the selection's colour, 2 pixels inside the pane's edge,
  // that the text box's own frame does not give.
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  // A 2-pixel pen centred on a rectangle one pixel in keeps the whole stroke inside the viewport.
  painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void TextPane::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // Repainting on each focus change draws or wipes the focus frame at once.
  viewport()->update();
}

void TextPane::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  viewport()->update();
}

void TextPane::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // The whole word, its inner apostrophes and hyphens included.
  const QTextCursor clicked = cursorForPosition(event->position().toPoint());
  // The base class's own word selection is replaced by the one wordBounds finds at the clicked
  // position.
  const auto [start, end] = wordBounds(toPlainText(), clicked.position());
  // A click on a blank, or on punctuation away from any word, keeps the base class's selection.
  if (start == end) return;
  QTextCursor word = textCursor();
  word.setPosition(static_cast<int>(start));
  word.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
  setTextCursor(word);
}

namespace {

bool isWordCharacter(QChar c) {
  return c.isLetterOrNumber() || c.isMark();
}

// An apostrophe or a hyphen that joins two parts of one word.
bool isJoiner(QChar c) {
  return c == u'\'' || c == QChar(0x2019) || c == u'-' || c == QChar(0x2010);
}

}  // namespace

// For "Don't go" at position 5, the space, the character before is t, so the search starts at 4;
// the apostrophe between n and t counts as part of the word, which gives 0 to 5: Don't.
std::pair<qsizetype, qsizetype> TextPane::wordBounds(const QString& text, qsizetype position) {
  position = std::clamp<qsizetype>(position, 0, text.size());
  auto inWord = [&](qsizetype i) {
    if (i < 0 || i >= text.size()) return false;
    if (isWordCharacter(text[i])) return true;
    // A joiner needs a word character on both sides, so a hyphen at the text's end or in " - " is
    // not part of a word.
    return isJoiner(text[i]) && i > 0 && i + 1 < text.size() && isWordCharacter(text[i - 1]) &&
           isWordCharacter(text[i + 1]);
  };
  if (!inWord(position)) {
    if (!inWord(position - 1)) return {position, position};
    --position;
  }
  qsizetype start = position;
  qsizetype end = position;
  while (inWord(start - 1)) --start;
  while (inWord(end)) ++end;
  return {start, end};
}

// For "It rains. Go home now! Bye" with home selected (13 to 17), the start stops after the dot at
// 8 and skips the space to 10, and the end takes the ! at 21, giving "Go home now!" with
// selectionStart 3.
TextPane::Sentence TextPane::sentenceAround(const QString& text, qsizetype start, qsizetype end) {
  auto endsSentence = [&](qsizetype i) {
    const QChar c = text[i];
    if (c == u'\n' || c == QChar::ParagraphSeparator) return true;
    // A mark with no whitespace after it, as in 3.5 or at the very end of the text, does not end a
    // sentence.
    return (c == u'.' || c == u'!' || c == u'?') && i + 1 < text.size() && text[i + 1].isSpace();
  };
  qsizetype first = std::clamp<qsizetype>(start, 0, text.size());
  while (first > 0 && !endsSentence(first - 1)) --first;
  qsizetype last = std::clamp<qsizetype>(end, first, text.size());
  while (last < text.size() && !endsSentence(last)) ++last;
  if (last < text.size() && text[last] != u'\n') ++last;  // the sentence's own mark
  while (first < start && text[first].isSpace()) ++first;
  return {text.mid(first, last - first).trimmed(), start - first};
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

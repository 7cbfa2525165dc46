// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paneadapters.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/textpane.h"
#include "lookup/runlookup.h"
#include "text/windows1252.h"

namespace zefirano {

void PaneResultLines::clear() {
  pane_->clear();
  count_ = 0;
  entries_ = 0;
  divided_ = false;
  headwords_.clear();
}

QString PaneResultLines::shownText(std::string_view line) {
  return shownText(line, line.size());
}

QString PaneResultLines::shownText(std::string_view start, std::size_t length) {
  if (length <= kMaxShownLine) {
    return QString::fromStdString(zefirano::utf8FromWindows1252(start));
  }
  // A line of megabytes would hold the window for seconds and take gigabytes to lay out: the
  // pane shows its start and says where it was cut.
  return QString::fromStdString(zefirano::utf8FromWindows1252(start.substr(0, kMaxShownLine))) +
         QStringLiteral(" [... riga tagliata: %1 caratteri in tutto]").arg(length);
}

void PaneResultLines::add(std::string_view line) {
  addCut(line, line.size());
}

void PaneResultLines::addCut(std::string_view start, std::size_t length) {
  // Straight into the document: the pane is not scrolled line by line while the lookup runs.
  QTextDocument* text = pane_->document();
  QTextCursor end(text);
  end.movePosition(QTextCursor::End);
  if (!text->isEmpty()) end.insertBlock();
  end.insertText(shownText(start, length));
  count_ += pane_->displayedLineCount(end.block());
  if (start == zefirano::kDivider && length == start.size()) {
    divided_ = true;
    return;
  }
  ++entries_;
  if (!divided_) headwords_.emplace_back(start.substr(0, start.find(" == ")));
}

int PaneResultLines::count() const {
  return count_;
}

void PaneResultLines::sweepEnded() {
  // A vertical scroll bar from now on, and the results shown from their first line.
  pane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pane_->moveCursor(QTextCursor::Start);
  pane_->verticalScrollBar()->setValue(0);
}

int ProgressBarSink::position() const {
  return bar_->value();
}

void ProgressBarSink::setPosition(int position) {
  bar_->setValue(position);
  show();
}

void ProgressBarSink::setMaximum(int maximum) {
  bar_->setMaximum(maximum);
  show();
}

void ProgressBarSink::show() {
  constexpr qint64 kFrameMilliseconds = 16;
  if (sincePaint_.elapsed() < kFrameMilliseconds) {
    bar_->update();
    return;
  }
  bar_->repaint();
  sincePaint_.restart();
}

}  // namespace zefirano

#include "app/paneadapters.h"

#include <QProgressBar>
#include <QScrollBar>

#include "app/textpane.h"
#include "text/windows1252.h"

void PaneResultLines::clear() { pane_->clear(); }

void PaneResultLines::add(std::string_view line) {
  pane_->appendPlainText(QString::fromStdString(zefirano::utf8FromWindows1252(line)));
}

int PaneResultLines::count() const { return pane_->displayedLineCount(); }

void PaneResultLines::sweepEnded() {
  // A vertical scroll bar from now on, and the results shown from their first line.
  pane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pane_->moveCursor(QTextCursor::Start);
  pane_->verticalScrollBar()->setValue(0);
}

int ProgressBarSink::position() const { return bar_->value(); }

void ProgressBarSink::setPosition(int position) {
  bar_->setValue(position);
  bar_->repaint();
}

void ProgressBarSink::setMaximum(int maximum) {
  bar_->setMaximum(maximum);
  bar_->repaint();
}

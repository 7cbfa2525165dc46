// The window's result pane and progress bar as the lookup sees them.
#pragma once

#include "lookup/resultlines.h"

class QProgressBar;
class TextPane;

// The result pane: lines are shown as Unicode and counted as the pane displays them.
class PaneResultLines : public zefirano::ResultLines {
 public:
  explicit PaneResultLines(TextPane* pane) : pane_(pane) {}

  void clear() override;
  void add(std::string_view line) override;
  int count() const override;
  void sweepEnded() override;

 private:
  TextPane* pane_;
};

// The progress bar, repainted at once at each change, since the lookup holds the event loop.
class ProgressBarSink : public zefirano::ProgressSink {
 public:
  explicit ProgressBarSink(QProgressBar* bar) : bar_(bar) {}

  int position() const override;
  void setPosition(int position) override;
  void setMaximum(int maximum) override;

 private:
  QProgressBar* bar_;
};

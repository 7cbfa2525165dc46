// SPDX-License-Identifier: GPL-3.0-or-later
// The window's result pane and progress bar as the lookup sees them.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/resultlines.h"

class QProgressBar;

namespace zefirano {

class TextPane;

// The result pane: lines are shown as Unicode and counted as the pane displays them.
class PaneResultLines : public zefirano::ResultLines {
 public:
  // The longest result line the pane shows whole, in bytes; a longer one is cut there, and a
  // mark follows with its whole length. F4 copies the pane as it stands.
  static constexpr std::size_t kMaxShownLine = 64 * 1024;

  explicit PaneResultLines(TextPane* pane) : pane_(pane) {}

  // The text the pane shows for a Windows-1252 result line.
  static QString shownText(std::string_view line);
  // The same for a line of length bytes that starts with start.
  static QString shownText(std::string_view start, std::size_t length);

  void clear() override;
  void add(std::string_view line) override;
  std::size_t keptLineLength() const override { return kMaxShownLine; }
  void addCut(std::string_view start, std::size_t length) override;
  int count() const override;
  void sweepEnded() override;

  // The entries added since the list was emptied: the lines but the sweep's divider.
  int entries() const { return entries_; }

  // The English parts of the lines added before the sweep's divider, in order (Windows-1252).
  const std::vector<std::string>& headwords() const { return headwords_; }

 private:
  TextPane* pane_;
  int count_ = 0;  // the displayed lines, kept as lines are added
  int entries_ = 0;
  bool divided_ = false;
  std::vector<std::string> headwords_;
};

// The progress bar. The lookup holds the event loop, so the bar is repainted on the spot, as
// often as a display can show it: at most once a frame, the last change showing at the next.
class ProgressBarSink : public zefirano::ProgressSink {
 public:
  explicit ProgressBarSink(QProgressBar* bar) : bar_(bar) { sincePaint_.start(); }

  int position() const override;
  void setPosition(int position) override;
  void setMaximum(int maximum) override;

 private:
  void show();

  QProgressBar* bar_;
  QElapsedTimer sincePaint_;
};

}  // namespace zefirano

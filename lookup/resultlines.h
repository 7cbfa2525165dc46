// SPDX-License-Identifier: GPL-3.0-or-later
// What a lookup writes to: the result lines and the progress.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zefirano {

// The list that a lookup fills with result lines (Windows-1252 bytes).
class ResultLines {
 public:
  virtual ~ResultLines() = default;

  // Empties the list.
  virtual void clear() = 0;

  // Appends one line.
  virtual void add(std::string_view line) = 0;

  // The longest line the list shows whole, in bytes; of a longer line the sweep hands it only
  // that many first bytes, through addCut.
  virtual std::size_t keptLineLength() const { return std::string_view::npos; }

  // Appends a line of length bytes of which start holds the first keptLineLength().
  virtual void addCut(std::string_view start, std::size_t /*length*/) { add(start); }

  // Returns the number of lines, as the list counts them (a window may count wrapped lines).
  virtual int count() const = 0;

  // Tells the list that the sweep has gone through all its files.
  virtual void sweepEnded() {}
};

// Where a lookup reports how far it has got.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;

  virtual int position() const = 0;
  virtual void setPosition(int position) = 0;
  virtual void setMaximum(int maximum) = 0;
};

// Result lines kept in a vector.
class LineList : public ResultLines {
 public:
  void clear() override { lines_.clear(); }
  void add(std::string_view line) override { lines_.emplace_back(line); }
  int count() const override { return static_cast<int>(lines_.size()); }
  void sweepEnded() override { sweepEnded_ = true; }

  const std::vector<std::string>& lines() const { return lines_; }
  bool hasSweepEnded() const { return sweepEnded_; }

 private:
  std::vector<std::string> lines_;
  bool sweepEnded_ = false;
};

// Progress kept as two numbers.
class PlainProgress : public ProgressSink {
 public:
  int position() const override { return position_; }
  void setPosition(int position) override { position_ = position; }
  void setMaximum(int maximum) override { maximum_ = maximum; }
  int maximum() const { return maximum_; }

 private:
  int position_ = 0;
  int maximum_ = 100;
};

}  // namespace zefirano

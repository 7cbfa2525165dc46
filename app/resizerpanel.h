// SPDX-License-Identifier: GPL-3.0-or-later
// The container that rescales the window's controls in proportion to its size.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QSize>
#include <vector>

// A client-filling panel that rescales the bounds and fonts of every control inside it whenever
// its size changes. The proportions are captured once, at the first size change, against the
// designed size for its own children and against the current size for deeper ones; every
// later layout is computed afresh from them, so resizing never drifts.
class ResizerPanel : public QFrame {
  Q_OBJECT

 public:
  ResizerPanel(QSize designSize, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Record {
    QPointer<QWidget> control;
    bool rescaled = false;
    double left = 0, top = 0, width = 0, height = 0;
    bool fontRescaled = false;
    double pointsPerWidth = 0, pointsPerHeight = 0;
  };

  void capture();
  void captureChildren(QWidget* parent);
  void rescale();

  QSize designSize_;
  bool captured_ = false;
  std::vector<Record> records_;
};

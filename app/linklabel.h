// SPDX-License-Identifier: GPL-3.0-or-later
// The link label that opens the program's web address.
#pragma once

#include <QLabel>
#include <QUrl>
#include <functional>

// A label showing a web address, underlined; a left click opens it with the desktop's default
// handler and, once that has succeeded, the label turns purple for the rest of the run.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  using Opener = std::function<bool(const QUrl&)>;

  explicit LinkLabel(const QString& address, QWidget* parent = nullptr);

  bool isVisited() const { return visited_; }

  // Replaces the desktop's handler (tests).
  void setOpener(Opener opener) { opener_ = std::move(opener); }

  // Opens the address as a left click does.
  void open();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void showColour();

  Opener opener_;
  bool visited_ = false;
};

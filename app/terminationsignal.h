// SPDX-License-Identifier: GPL-3.0-or-later
// Ending the program normally when it is asked to end.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zefirano {

// Turns SIGTERM (a session that logs out, kill) into a normal end of the event loop: the
// windows close as by the close box and the program ends with status 0. The signal handler only
// writes a byte to a pipe; the event loop reads it.
class TerminationSignal : public QObject {
 public:
  explicit TerminationSignal(QObject* parent = nullptr);
  ~TerminationSignal() override;

 private:
  void received();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zefirano

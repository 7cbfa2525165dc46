// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: shows errors that escape a command.
#pragma once

#include <QApplication>

namespace zefirano {

// A QApplication that catches an exception escaping the handling of an event where the event
// was dispatched, shows it in the error box and goes on; SIGTERM ends it normally.
class ZefiranoApplication : public QApplication {
 public:
  ZefiranoApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zefirano

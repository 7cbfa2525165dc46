// SPDX-License-Identifier: GPL-3.0-or-later
// The window's end of the channel through which later processes hand it lookups.
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <map>

#include "channel/channelclaim.h"
#include "channel/requestframe.h"

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace zefirano {

// Listens on the local socket of this user and display, takes requests from processes of the
// same user only, answers each one at once (taken or refused) and hands them, in the order they
// came, to a handler, one at a time and only while no modal box or other request is open. Of
// the windows of one user and display, one answers: the one that claimed the channel first
// (ChannelClaim); another may wait to take the channel over when that one ends.
class InstanceChannel : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(const Request&)>;

  // Requests that may wait; more are refused.
  static constexpr std::size_t kMaxPending = 32;
  // Connections open at once; more are closed at once.
  static constexpr std::size_t kMaxConnections = 16;
  // A connection is closed this long after it was taken, whatever it still sends or has not
  // read: a call sends its request and reads the answer well within it.
  static constexpr int kConnectionTimeoutMs = 5000;
  // How often a window waiting to take the channel over looks whether it is free.
  static constexpr int kTakeOverPollMs = 250;
  // How often the window that answers looks whether its socket and lock file are still there
  // (something may clean the folder): it makes them anew, or, when another window has taken
  // the channel meanwhile, waits to take it over.
  static constexpr int kCheckPlaceMs = 1000;

  explicit InstanceChannel(Handler handler, QObject* parent = nullptr);
  ~InstanceChannel() override;

  // Starts answering at path, accessible to this user only. A socket left at path by a window
  // that has ended is replaced. Returns false when a running window already answers there or
  // the socket cannot be made.
  bool listen(const QString& path);

  // Answers through claim when it listens; returns whether it does.
  bool answerThrough(ChannelClaim claim);

  // While another window answers at path, looks every kTakeOverPollMs whether it has ended,
  // and then answers in its place.
  void takeOverWhenFree(const QString& path);

  // True while this window answers at a path.
  bool isListening() const;

  // Queues a request of this process itself, as if it had come through the channel.
  void post(Request request);

 private:
  void acceptConnections();
  void tryTakeOver();
  void checkPlace();
  void watchSocket();
  void readFrom(QLocalSocket* socket);
  void forget(QLocalSocket* socket);
  void scheduleDelivery(int delayMs);
  void deliverNext();

  Handler handler_;
  ChannelClaim claim_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* takeOver_ = nullptr;
  QTimer* checkPlace_ = nullptr;
  QString takeOverPath_;
  std::map<QLocalSocket*, RequestDecoder> decoders_;
  std::deque<Request> pending_;
  bool delivering_ = false;
  bool scheduled_ = false;
};

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancechannel.h"

#include <unistd.h>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "channel/channelsocket.h"

namespace zefirano {

namespace {

// While a modal box or a popup menu is open, a request waits and is tried again this often.
constexpr int kRetryMs = 100;

// Bytes read from a connection at a time: one whole frame of the largest text.
constexpr qint64 kReadChunk = static_cast<qint64>(kMaxRequestText) + 8;

void answer(QLocalSocket* socket, char reply) {
  socket->write(&reply, 1);
  socket->flush();
}

}  // namespace

InstanceChannel::InstanceChannel(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen(const QString& path) {
  // A window that answers at path keeps it; listening would take the name from it.
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(1000)) return false;
  if (probe.error() != QLocalSocket::ServerNotFoundError &&
      probe.error() != QLocalSocket::ConnectionRefusedError) {
    return false;
  }
  if (server_->listen(path)) return true;
  // The socket of a window that has ended is in the way.
  if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
  QLocalServer::removeServer(path);
  return server_->listen(path);
}

bool InstanceChannel::isListening() const {
  return server_->isListening();
}

void InstanceChannel::post(Request request) {
  pending_.push_back(std::move(request));
  scheduleDelivery(0);
}

void InstanceChannel::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    const std::optional<uid_t> peer = peerUser(static_cast<int>(socket->socketDescriptor()));
    if (!peer || *peer != ::getuid() || decoders_.size() >= kMaxConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    decoders_.emplace(socket, RequestDecoder());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // A write into a connection the peer has closed aborts the socket, which emits
    // disconnected at once, inside readFrom: the decoder it reads with is dropped only later,
    // from the event loop. With the socket as context, the call is dropped if the socket goes
    // first.
    connect(
        socket, &QLocalSocket::disconnected, socket, [this, socket] { forget(socket); },
        Qt::QueuedConnection);
    QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->disconnectFromServer(); });
    readFrom(socket);
  }
}

void InstanceChannel::readFrom(QLocalSocket* socket) {
  const auto found = decoders_.find(socket);
  if (found == decoders_.end()) return;
  RequestDecoder& decoder = found->second;
  while (socket->bytesAvailable() > 0) {
    const QByteArray bytes = socket->read(kReadChunk);
    const bool sound =
        decoder.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // The requests that came whole before a fault are answered; the stream ends at the fault.
    while (decoder.hasRequest()) {
      Request request = decoder.takeRequest();
      if (pending_.size() >= kMaxPending) {
        answer(socket, kRequestRefused);
        if (socket->state() != QLocalSocket::ConnectedState) return;
        continue;
      }
      post(std::move(request));
      answer(socket, kRequestTaken);
      // The peer went away without reading its answers: what it sent after is dropped.
      if (socket->state() != QLocalSocket::ConnectedState) return;
    }
    if (!sound) {
      answer(socket, kRequestRefused);
      forget(socket);
      socket->disconnectFromServer();
      return;
    }
  }
}

void InstanceChannel::forget(QLocalSocket* socket) {
  if (decoders_.erase(socket) > 0) socket->deleteLater();
}

void InstanceChannel::scheduleDelivery(int delayMs) {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(delayMs, this, &InstanceChannel::deliverNext);
}

void InstanceChannel::deliverNext() {
  scheduled_ = false;
  if (pending_.empty()) return;
  // A request that came while another is answered, or while a box waits for the user, waits
  // its turn.
  if (delivering_ || QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr) {
    scheduleDelivery(kRetryMs);
    return;
  }
  const Request request = std::move(pending_.front());
  pending_.pop_front();
  delivering_ = true;
  struct Done {
    InstanceChannel* channel;
    ~Done() {
      channel->delivering_ = false;
      if (!channel->pending_.empty()) channel->scheduleDelivery(0);
    }
  } done{this};
  handler_(request);
}

}  // namespace zefirano

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancechannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include "base/commandline.h"
#include "channel/channelsocket.h"

namespace zefirano {

namespace {

// Added to the reason why a window has no channel.
constexpr const char* kNoChannel = "; this window takes no lookups from other programs";

// While a modal box or a popup menu is open, a request waits and is tried again this often.
constexpr int kRetryMs = 100;

// Bytes read from a connection at a time: one whole frame of the largest text.
constexpr qint64 kReadChunk = static_cast<qint64>(kMaxRequestText) + 8;

void answer(QLocalSocket* socket, char reply) {
  socket->write(&reply, 1);
  socket->flush();
}

// True when the caller has shut its side of the connection: it gave up waiting and withdrew
// its requests, or went away.
bool callerLeft(const QLocalSocket* socket) {
  pollfd state{static_cast<int>(socket->socketDescriptor()), POLLRDHUP, 0};
  return ::poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP)) != 0;
}

}  // namespace

InstanceChannel::InstanceChannel(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen(const QString& path) {
  return answerThrough(ChannelClaim(path.toStdString()));
}

bool InstanceChannel::answerThrough(ChannelClaim claim) {
  if (!claim.isListening()) return false;
  if (takeOver_ != nullptr) takeOver_->stop();
  delete notifier_;
  notifier_ = nullptr;
  claim_ = std::move(claim);
  watchSocket();
  if (checkPlace_ == nullptr) {
    checkPlace_ = new QTimer(this);
    connect(checkPlace_, &QTimer::timeout, this, &InstanceChannel::checkPlace);
  }
  checkPlace_->start(kCheckPlaceMs);
  return true;
}

void InstanceChannel::watchSocket() {
  delete notifier_;
  notifier_ = new QSocketNotifier(claim_.socket(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &InstanceChannel::acceptConnections);
}

void InstanceChannel::checkPlace() {
  if (!claim_.isListening()) {
    checkPlace_->stop();
    return;
  }
  if (claim_.isWhole()) return;
  // The socket may be closed and made anew: nothing watches it meanwhile.
  notifier_->setEnabled(false);
  const QString path = QString::fromStdString(claim_.path());
  if (claim_.renew()) {
    watchSocket();
    return;
  }
  delete notifier_;
  notifier_ = nullptr;
  checkPlace_->stop();
  if (claim_.outcome() == ChannelClaim::Outcome::kHeldByAnother) {
    // Another window answers now: this one comes next, as one opened while another answers.
    takeOverWhenFree(path);
  } else {
    cli::printError(cli::kLauncherProgram, claim_.problem() + kNoChannel);
  }
}

void InstanceChannel::takeOverWhenFree(const QString& path) {
  if (isListening()) return;
  takeOverPath_ = path;
  if (takeOver_ == nullptr) {
    takeOver_ = new QTimer(this);
    connect(takeOver_, &QTimer::timeout, this, &InstanceChannel::tryTakeOver);
  }
  takeOver_->start(kTakeOverPollMs);
}

void InstanceChannel::tryTakeOver() {
  ChannelClaim claim(takeOverPath_.toStdString());
  // Held by another: the next try comes with the timer. Failed: as a window that answers
  // would, this one gives up on the channel.
  if (claim.outcome() == ChannelClaim::Outcome::kHeldByAnother) return;
  takeOver_->stop();
  if (!claim.isListening()) {
    cli::printError(cli::kLauncherProgram, claim.problem() + kNoChannel);
    return;
  }
  answerThrough(std::move(claim));
}

bool InstanceChannel::isListening() const {
  return claim_.isListening();
}

void InstanceChannel::post(Request request) {
  pending_.push_back(std::move(request));
  scheduleDelivery(0);
}

void InstanceChannel::acceptConnections() {
  while (true) {
    const int fd = ::accept4(claim_.socket(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // none waits (EAGAIN), or no room for one now: the notifier calls again
    }
    const std::optional<uid_t> peer = peerUser(fd);
    if (!peer || *peer != ::getuid()) {
      ::close(fd);
      continue;
    }
    if (decoders_.size() >= kMaxConnections) {
      // Told so, the caller reports a busy window rather than one that does not answer.
      (void)::send(fd, &kChannelBusy, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
      ::close(fd);
      continue;
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
      ::close(fd);
      delete socket;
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
    // Closed outright at the limit: a graceful close would wait for the answers to be read,
    // for ever with a peer that reads nothing.
    QTimer::singleShot(kConnectionTimeoutMs, socket, [this, socket] {
      forget(socket);
      socket->abort();
    });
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
      // A caller that gave up before the window came to it must not see its text shown later.
      if (callerLeft(socket)) continue;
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

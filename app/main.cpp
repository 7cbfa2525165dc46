// SPDX-License-Identifier: GPL-3.0-or-later
// Zefirano Inglese-Italiano: start-up.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/commandline.h"
#include "app/desktoplookup.h"
#include "app/instancechannel.h"
#include "app/mainwindow.h"
#include "app/zefiranoapplication.h"
#include "base/commandline.h"
#include "channel/channelclaim.h"
#include "channel/channelsocket.h"

using zefirano::MainWindow;

namespace {

namespace cli = zefirano::cli;
using zefirano::ChannelClaim;

constexpr const char* kNoChannel = "; this window takes no lookups from other programs";

// Another window holds the channel, or is just starting to listen: hands it the lookup, and
// tries again while nobody answers yet, until it takes the lookup, the channel comes free
// (claim then listens) or the time is up. Returns the exit status when the other window
// answered.
std::optional<int> handToHolder(const std::string& path, const zefirano::Request& request,
                                ChannelClaim& claim) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(zefirano::kHandOverTimeoutMs);
  while (claim.outcome() == ChannelClaim::Outcome::kHeldByAnother && Clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const zefirano::SendOutcome outcome =
        zefirano::sendRequest(path, request, static_cast<int>(std::max<long long>(left, 1)));
    if (outcome != zefirano::SendOutcome::kNoInstance) {
      const zefirano::HandOver handOver = zefirano::handOverReport(outcome, path);
      if (!handOver.message.empty()) cli::printError(cli::kLauncherProgram, handOver.message);
      return handOver.exitStatus;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    claim = ChannelClaim(path);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const zefirano::CommandLine line = zefirano::parseCommandLine(arguments);
  if (line.exitStatus) {
    std::fputs(line.output.toLocal8Bit().constData(), stdout);
    std::fputs(line.errors.toLocal8Bit().constData(), stderr);
    return cli::closeStandardOutput() == 0 ? *line.exitStatus : 1;
  }
  const zefirano::ChannelPlace place = zefirano::channelPlaceForThisSession();
  if (line.request) {
    // The window already open for this user and display takes the lookup, also one opened
    // since the command started.
    const zefirano::HandOver handOver = zefirano::handToOpenWindow(place.path, *line.request);
    if (!handOver.message.empty()) cli::printError(cli::kLauncherProgram, handOver.message);
    if (handOver.exitStatus) return *handOver.exitStatus;
  }

  // Of the windows that start together, one takes the channel; a lookup given to the others
  // goes to it, and they end without opening.
  ChannelClaim claim;
  if (place.path.empty()) {
    cli::printError(cli::kLauncherProgram, place.problem + kNoChannel);
  } else {
    claim = ChannelClaim(place.path);
    if (line.request) {
      if (const std::optional<int> status = handToHolder(place.path, *line.request, claim)) {
        return *status;
      }
    }
    if (claim.outcome() == ChannelClaim::Outcome::kFailed) {
      cli::printError(cli::kLauncherProgram, claim.problem() + kNoChannel);
    }
  }
  const bool heldByAnother = claim.outcome() == ChannelClaim::Outcome::kHeldByAnother;

  zefirano::ZefiranoApplication application(argc, argv);
  MainWindow form;
  if (!line.dictionary.isEmpty())
    form.setDictionaryFolder(line.dictionary.toLocal8Bit().toStdString());
  zefirano::InstanceChannel channel(
      [&form](const zefirano::Request& request) { zefirano::answerRequest(&form, request); });
  channel.answerThrough(std::move(claim));
  // A window opened while another answers leaves the lookups to it, and answers them once that
  // one has closed; one with a dictionary folder of its own keeps out.
  if (heldByAnother && line.dictionary.isEmpty()) {
    channel.takeOverWhenFree(QString::fromStdString(place.path));
  }
  form.show();
  if (line.request) channel.post(*line.request);
  const int status = application.exec();
  return status;
}

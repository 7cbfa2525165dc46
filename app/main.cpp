// SPDX-License-Identifier: GPL-3.0-or-later
// Zefirano Inglese-Italiano: start-up.
#include <cstdio>

#include "app/commandline.h"
#include "app/desktoplookup.h"
#include "app/instancechannel.h"
#include "app/mainwindow.h"
#include "app/zefiranoapplication.h"
#include "base/commandline.h"
#include "channel/channelsocket.h"

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const zefirano::CommandLine line = zefirano::parseCommandLine(arguments);
  if (line.exitStatus) {
    std::fputs(line.output.toLocal8Bit().constData(), stdout);
    std::fputs(line.errors.toLocal8Bit().constData(), stderr);
    return zefirano::cli::closeStandardOutput() == 0 ? *line.exitStatus : 1;
  }
  const std::string channelPath = zefirano::channelPathForThisSession();
  if (line.request) {
    // The window already open for this user and display takes the lookup, also one opened
    // since the command started.
    const zefirano::HandOver handOver = zefirano::handToOpenWindow(channelPath, *line.request);
    if (!handOver.message.empty()) {
      zefirano::cli::printError(zefirano::cli::kLauncherProgram, handOver.message);
    }
    if (handOver.exitStatus) return *handOver.exitStatus;
  }

  zefirano::ZefiranoApplication application(argc, argv);
  MainWindow form;
  if (!line.dictionary.isEmpty())
    form.setDictionaryFolder(line.dictionary.toLocal8Bit().toStdString());
  zefirano::InstanceChannel channel(
      [&form](const zefirano::Request& request) { zefirano::answerRequest(&form, request); });
  // When another window already answers, this one opens all the same and leaves the lookups
  // to it.
  channel.listen(QString::fromStdString(channelPath));
  form.show();
  if (line.request) channel.post(*line.request);
  const int status = application.exec();
  return status;
}

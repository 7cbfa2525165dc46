// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-icon: writes the program's icon as a PNG (used by the build for installing).
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "app/appicon.h"

using zefirano::paintAppIcon;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: zefirano-icon SIZE FILE.png\n");
    return 64;
  }
  const int size = std::atoi(argv[1]);
  if (size <= 0 || !paintAppIcon(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "zefirano-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

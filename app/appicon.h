// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon.
#pragma once

#include <QImage>

namespace zefirano {

// Paints the program's icon at size x size pixels: the same drawing as the scalable icon
// zefirano.svg that is installed with the program.
QImage paintAppIcon(int size);

}  // namespace zefirano

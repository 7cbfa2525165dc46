// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technologies (screen readers) see of the window.
#pragma once

namespace zefirano {

// Makes the window's containers expose only their shown children: the hidden query box and
// button, and the miss row while there is no miss, are left out of the accessibility tree.
// Call once, before the window is made.
void installAccessibility();

}  // namespace zefirano

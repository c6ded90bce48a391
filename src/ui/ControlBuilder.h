// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlFactories.h"

class QWidget;

namespace kdr {

// Makes every control of the table on the window: first those that need no font
// while the list of fonts loads, then the rest; each named, placed, in its font, named
// for assistive tools (the boxes with a caption over them by that caption), stacked
// in the table's order and in the tab order the table gives. The window's font, and
// the application's, are set on the way.
WindowControls buildWindowControls(QWidget &window);

} // namespace kdr

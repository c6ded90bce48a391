// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace kdr {

// The station's texts are read from where the panels are plugged in, not from a desk:
// each is the window's font at a size of its own.
inline QFont stationFont(QFont font, int points, bool bold = false)
{
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace kdr

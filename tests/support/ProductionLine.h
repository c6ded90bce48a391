// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AnsweringPanel.h"
#include "SimulatedPanel.h"

#include "model/CodesJson.h"

#include <QByteArray>

#include <chrono>

// What the production line's tests share: the configuration a station programs, the
// codes it writes, and panels plugged in and out in turn.
namespace kdr::lines {

inline const QByteArray kCoachFile =
    "\"COACH\",\"PORCH\",1,\"\",2,\"\",3,\"\",4,\"\",5,\"\",6,\"\",7,\"\",8,\"\",159,\"\",160,159\r\n";
inline const SwitchCodeList kCoachCodes{1, 2, 3, 4, 5, 6, 7, 8, 159, 160};

// Panels in for `in` (by default 2.5 s: a greeting a second, then 1.2 s of writing),
// out for 2.5 s (two unanswered greetings).
inline sim::PanelFaults onALine(int panels, std::chrono::milliseconds in = std::chrono::milliseconds(2500))
{
    sim::PanelFaults faults;
    faults.plugs = {in, std::chrono::milliseconds(2500), panels};
    return faults;
}

// How often the panel was written at an address.
inline int writesOfAddress(const sim::AnsweringPanel &panel, int address)
{
    int writes = 0;
    for (const QByteArray &command : panel.commands())
        writes += command.size() == 6 && command[0] == 'S' && command[2] == char(address);
    return writes;
}

} // namespace kdr::lines

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConsoleText.h"
#include "operations/PanelFinder.h"
#include "operations/PortReport.h"

#include "files/KdcFormat.h"
#include "link/SerialPorts.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace kdr::cli {

// kdr-panel ends with a port's status, or with one of its own.
using namespace kdr::Exit;

// An object as one line of JSON Lines.
QByteArray jsonLine(const QJsonObject &object);

// "B  4  (13)", "N/A  (160)", "BL/MR  (159)"; "-" for a switch that was not read.
QString codeText(std::optional<Code> code);

// What each command prints, as text or as JSON Lines (one object a line).
QByteArray portsText(const QList<SerialPortDescription> &ports, bool json);
QByteArray showText(const KdcConfiguration &record, const std::array<Code, kSwitchCount> &codes, bool json);
QByteArray reportText(const QList<PortReport> &reports, Shown what, const std::array<Code, kSwitchCount> &expected,
                      bool json);

// kdr-panel find: each port greeted (answered, silent, or skipped and why), then the
// outcome in the status box's words; or a JSON object a port.
QByteArray findText(const PanelFinder::Outcome &outcome, bool json);
// 0 when a panel answered on some port, 3 when there was no port to search, else 4.
int findStatus(const PanelFinder::Outcome &outcome);

// One plain line for standard error about a port that failed, or nothing; not yet
// made safe for a terminal.
QString problemLine(const PortReport &report);

} // namespace kdr::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OperationResult.h"

#include <QList>
#include <QString>

namespace kdr {

// How one port's part of a command went.
struct PortReport {
    QString device;
    OperationResult result;
    double seconds = 0;     // wall time of the operation on this port
    QList<int> differences; // verify: switches (0 … 9) whose panel code differs from the file
    QString problem;        // a failure after the operation, in plain words (e.g. saving the reading)
    QString recordProblem;  // why its production record could not be written

    static PortReport of(const QString &device, const OperationResult &result = {}, double seconds = 0)
    {
        return {device, result, seconds, {}, {}, {}};
    }
};

// A port's outcome as a number, in rising severity: kdr-panel's exit status (with
// several ports the highest counts) and the production record's `exitStatus`.
namespace Exit {
enum Status : int {
    kSucceeded = 0,
    kDiffers = 1,
    kUsage = 2, // also a file that cannot be read or is not valid
    kPortNotOpened = 3,
    kNoResponse = 4,
    kBadData = 5,      // also a failed read-back or a lost connection
    kOutputFailed = 6, // standard output, the reading's file or the record could not be written
};
} // namespace Exit

int exitStatusOf(const PortReport &report);

// What a command made of a port's operation.
enum class Shown { Read, Write, Verify };
// The status line of one port: a verify's verdict, a stop, or the panel's status text.
QString statusOf(const PortReport &report, Shown what);

// What went wrong at a port, in plain words ("bad switch panel data at SW4"), or
// nothing; not yet made safe for a terminal.
QString problemOf(const PortReport &report);

// Why a port could not be opened, in plain words ("no such port").
QString openProblem(PortOpenError error);

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortReport.h"

#include "StepStatus.h"

#include "link/SerialPorts.h"

namespace kdr {

using namespace Exit;

// A problem after the operation outweighs every outcome and gives kOutputFailed. Otherwise a
// success with, say, 3 differences gives kDiffers. Busy, BadData, ConnectionLost and Interrupted
// all fall through to kBadData.
int exitStatusOf(const PortReport &report)
{
    if (!report.problem.isEmpty())
        return kOutputFailed;
    switch (report.result.outcome) {
    case OperationOutcome::Succeeded:
        return report.differences.isEmpty() ? kSucceeded : kDiffers;
    case OperationOutcome::PortNotOpened:
        return kPortNotOpened;
    case OperationOutcome::Incomplete:
        return kUsage;
    case OperationOutcome::NoResponse:
        return kNoResponse;
    case OperationOutcome::Busy:
    case OperationOutcome::BadData:
    case OperationOutcome::ConnectionLost:
    case OperationOutcome::Interrupted:
        break;
    }
    return kBadData;
}

QString statusOf(const PortReport &report, Shown what)
{
    const OperationResult &result = report.result;
    // A stop shows STOPPED for every kind of command, even a verify.
    if (result.outcome == OperationOutcome::Interrupted)
        return QStringLiteral("STOPPED");
    // Only a verify that succeeded gets a verdict: 1 difference reads "AT 1 SWITCH", 3 read "AT 3
    // SWITCHES". Every other case shows the operation's own status text.
    if (what == Shown::Verify && result.succeeded())
        return report.differences.isEmpty()
                   ? QStringLiteral("THE SWITCH PANEL MATCHES THE FILE")
                   : QStringLiteral("THE SWITCH PANEL DIFFERS FROM THE FILE AT %1 SWITCH%2")
                         .arg(report.differences.size())
                         .arg(report.differences.size() == 1 ? QString() : QStringLiteral("ES"));
    return result.statusText;
}

QString openProblem(PortOpenError error)
{
    // The reason is lowercased to fit inside a sentence; when there is none, a fixed phrase takes
    // its place.
    const QString reason = portOpenReason(error).toLower();
    return reason.isEmpty() ? QStringLiteral("the system refused it") : reason;
}

QString problemOf(const PortReport &report)
{
    const OperationResult &result = report.result;
    // The switch index is shown from 1, so failedSwitch 3 gives " at SW4"; a negative index means
    // the stop came at the closing address.
    const QString where = result.failedSwitch >= 0 ? QStringLiteral(" at SW%1").arg(result.failedSwitch + 1)
                                                   : QStringLiteral(" at address 10");
    switch (result.outcome) {
    case OperationOutcome::Succeeded:
        // A failure after the operation (saving the reading) is said before a difference.
        if (!report.problem.isEmpty())
            return report.problem;
        return report.differences.isEmpty() ? QString() : QStringLiteral("differs from the file");
    case OperationOutcome::PortNotOpened: {
        // The device tried, where it is not the name given.
        const QString tried = systemDevicePath(report.device);
        return QStringLiteral("could not open%1: %2")
            .arg(tried == report.device ? QString() : QLatin1Char(' ') + tried, openProblem(result.portError));
    }
    case OperationOutcome::NoResponse:
        return QStringLiteral("the panel did not answer");
    case OperationOutcome::BadData:
        return QStringLiteral("bad switch panel data") + where;
    case OperationOutcome::ConnectionLost:
        return QStringLiteral("the connection was lost") +
               (result.greeted ? where : QStringLiteral(" during the greeting, before SW1"));
    case OperationOutcome::Interrupted:
        return QStringLiteral("stopped");
    case OperationOutcome::Incomplete:
    case OperationOutcome::Busy:
        break;
    }
    // Incomplete and Busy fall back to the lowercased status text.
    return result.statusText.toLower();
}

} // namespace kdr

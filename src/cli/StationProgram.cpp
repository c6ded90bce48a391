// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationProgram.h"

#include "CliReport.h"
#include "ConsoleText.h"

#include "model/CodesJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace kdr::cli {

// m_portWidth is measured once, from the widest terminal-safe port name, so that every panel line
// and summary row pads its port column to the same width. Each ended panel goes to show(), each
// state change to sayPortProblem(), and each stop reason to standard error; the station's end
// prints the summary before the exit status is emitted.
StationProgram::StationProgram(const CliRequest &request, Station::Setup setup, QObject *parent)
    : QObject(parent), m_request(request), m_station(std::move(setup))
{
    for (const QString &port : m_station.ports())
        m_portWidth = std::max(m_portWidth, terminalSafePath(port).size());
    connect(&m_station, &Station::panelEnded, this, &StationProgram::show);
    connect(&m_station, &Station::stateChanged, this, &StationProgram::sayPortProblem);
    connect(&m_station, &Station::stoppedFor, this,
            [](const QString &, const QString &why) { complain(QStringLiteral("kdr-panel: ") + why); });
    connect(&m_station, &Station::finished, this, [this] {
        showSummary();
        // A failed standard output lifts the station's status to at least kOutputFailed and never
        // lowers it: a station status of kSucceeded ends as kOutputFailed, while a higher one is
        // kept.
        emit finished(m_outputFailed ? std::max(m_station.status(), int(kOutputFailed)) : m_station.status());
    });
}

// Only the first failed write is told on standard error. Later ones stay silent, and
// m_outputFailed raises the final exit status.
void StationProgram::print(const QByteArray &text)
{
    if (writeText(Stream::Out, text) || m_outputFailed)
        return;
    m_outputFailed = true;
    writeText(Stream::Err,
              QStringLiteral("kdr-panel: standard output: could not write: %1\n").arg(lastWriteError()).toUtf8());
}

void StationProgram::show(const StationPanel &panel, int exitStatus, const QString &status)
{
    // One JSON object per line. The result counts failedSwitch from 0, but it is given counted
    // from 1 and only when it is 0 or more, so index 2 appears as 3.
    if (m_request.json) {
        QJsonObject object{{QStringLiteral("port"), panel.port},
                           {QStringLiteral("panel"), panel.number},
                           {QStringLiteral("ok"), exitStatus == kSucceeded},
                           {QStringLiteral("status"), status},
                           {QStringLiteral("seconds"), panel.seconds},
                           {QStringLiteral("codes"), codesJson(panel.result.codesRead)}};
        if (panel.result.failedSwitch >= 0)
            object.insert(QStringLiteral("failedSwitch"), panel.result.failedSwitch + 1);
        return print(jsonLine(object));
    }
    // The port column names the port; the problem follows the status.
    const QString why = exitStatus == kSucceeded
                            ? QString()
                            : QStringLiteral("failed, %1; ").arg(problemOf(PortReport::of(panel.port, panel.result)));
    print(QStringLiteral("%1  #%2  %3  %4 s \u2014 %5disconnect it\n")
              .arg(terminalSafePath(panel.port).leftJustified(m_portWidth))
              .arg(panel.number)
              .arg(terminalSafePath(status))
              .arg(panel.seconds, 0, 'f', 1)
              .arg(terminalSafePath(why))
              .toUtf8());
}

void StationProgram::sayPortProblem(const QString &port, const StationState &state)
{
    // Any state other than PortProblem counts as no problem. Comparing it with what was last said
    // for the port keeps a reason that repeats on every retry to one message. An unseen port
    // starts as empty, so a port that opens at once is told nothing.
    const QString problem = state.kind == StationState::PortProblem ? state.reason : QString();
    const QString said = m_portProblems.value(port);
    if (problem == said)
        return;
    m_portProblems.insert(port, problem);
    complain(problem.isEmpty() ? QStringLiteral("kdr-panel: %1: opened; waiting for a panel").arg(port)
                               : QStringLiteral("kdr-panel: %1: %2; trying again every second").arg(port, problem));
}

// The text rows and the JSON objects are built in the same pass; in JSON mode the one summary line
// replaces the text. leftJustified never cuts, so "ALL PORTS" may overrun a narrower column.
void StationProgram::showSummary()
{
    QByteArray text;
    QJsonArray ports;
    const auto row = [this](const QString &name, const Station::Tally &tally) {
        return QStringLiteral("%1  %2 programmed, %3 failed\n")
            .arg(name.leftJustified(m_portWidth))
            .arg(tally.programmed)
            .arg(tally.failed)
            .toUtf8();
    };
    for (const QString &port : m_station.ports()) {
        const Station::Tally tally = m_station.tally(port);
        ports << QJsonObject{{QStringLiteral("port"), port},
                             {QStringLiteral("programmed"), tally.programmed},
                             {QStringLiteral("failed"), tally.failed}};
        text += row(terminalSafePath(port), tally);
    }
    const Station::Tally total = m_station.total();
    text += row(QStringLiteral("ALL PORTS"), total);
    if (m_request.json)
        text = jsonLine({{QStringLiteral("summary"), true},
                         {QStringLiteral("ports"), ports},
                         {QStringLiteral("programmed"), total.programmed},
                         {QStringLiteral("failed"), total.failed}});
    print(text);
}

} // namespace kdr::cli

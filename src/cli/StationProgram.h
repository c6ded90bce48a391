// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliRequest.h"

#include "production/Station.h"

#include <QHash>
#include <QObject>

namespace kdr::cli {

// kdr-panel station: the station, told on standard output: a line for every panel
// once its entry is on the disk, and when every port has ended (stopped by a signal,
// its count reached, or the record failing) a summary; then it ends with the exit
// status.
class StationProgram : public QObject {
    Q_OBJECT
public:
    StationProgram(const CliRequest &request, Station::Setup setup, QObject *parent = nullptr);

    void start() { m_station.start(); }
    // A signal: every port stops between frames.
    void stop() { m_station.stop(); }

signals:
    void finished(int exitStatus);

private:
    void show(const StationPanel &panel, int exitStatus, const QString &status);
    // A port that cannot be opened is said once, and again when its reason changes
    // or it can be opened again.
    void sayPortProblem(const QString &port, const StationState &state);
    void showSummary();
    void print(const QByteArray &text);

    CliRequest m_request;
    Station m_station;
    qsizetype m_portWidth = 0;
    QHash<QString, QString> m_portProblems; // what was said of each port
    bool m_outputFailed = false;
};

} // namespace kdr::cli

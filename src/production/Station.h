// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/KdcFormat.h"
#include "operations/PortEngine.h"
#include "operations/StationLoop.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <utility>

namespace kdr {

class InProcessLine;
class RecordKeeper;

// A production station: a station loop at every port, each on its worker of the one
// engine, all programming the same configuration, each panel's outcome in the record
// (when there is one) before it is told. Everything it tells comes on the main thread,
// a port's news in the order it happened.
class Station : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QStringList ports;
        KdcConfiguration configuration;
        int count = 0;                  // panels to program at each port before it ends (0: no end)
        RecordKeeper *keeper = nullptr; // the record, or none; must outlive the station
        InProcessLine *line = nullptr;  // every port talks to this line's far end instead
    };
    struct Tally {
        int programmed = 0;
        int failed = 0;
    };

    explicit Station(Setup setup, QObject *parent = nullptr);
    ~Station() override;

    void start();
    // Every port stops at its next wait, between two frames; a panel being programmed
    // ends as stopped, with its entry. finished() follows.
    void stop();
    bool running() const { return m_engine->running(); }

    QStringList ports() const { return m_setup.ports; }
    Tally tally(const QString &port) const { return m_tallies.value(port); }
    Tally total() const;
    // The highest status of a panel that failed, or 6 after the record failed; 0 while
    // every panel was programmed.
    int status() const { return m_status; }

signals:
    void stateChanged(const QString &port, const kdr::StationState &state);
    // A panel programmed or failed, once its entry is on the disk.
    void panelEnded(const kdr::StationPanel &panel, int exitStatus, const QString &status);
    // A port ended for a reason (the record could not be written): every port stops.
    void stoppedFor(const QString &port, const QString &why);
    void finished();

private:
    class PortObserver;

    void portEnded(const PortReport &report);
    // The panel's number of the day at its port; local time is asked for here, on the
    // main thread, not in the ports' threads at once (the C library sets its time zone
    // up under a lock of its own).
    int numberToday(const QString &port);

    Setup m_setup;
    std::unique_ptr<PortEngine> m_engine;
    QHash<QString, Tally> m_tallies;
    QHash<QString, std::pair<QDate, int>> m_numbers; // each port's day and its panels so far
    int m_status = 0;
    std::atomic<bool> m_recordFailed = false;
};

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PortReport.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kdr {

class PanelSession;

// One port's worker, as the work running on it sees it: the port's session, made in
// the worker's own thread and deleted there once the work has returned, and the way
// to the main thread.
class PortWorker {
public:
    virtual ~PortWorker() = default;
    virtual PanelSession &session() = 0;
    // Runs `call` on the main thread, after every call told before it and before the
    // port's end is reported; dropped if the engine is deleted first.
    virtual void tell(std::function<void()> call) = 0;
};

// A port's work: runs on its worker to its end (an operation, a search, a station's
// loop) and says how it went. A stop ends its session's waits; nothing more is sent.
using PortWork = std::function<PortReport(PortWorker &)>;

// The one place where ports get threads: one worker per port, each with its own
// thread and event loop so that one port's waits never hold up another's, all doing
// the same work. One port's failure does not stop the others.
//
// Every port's outcome reaches the main thread as that port ends, and once all have
// ended, finished() follows; with no ports at all it follows at once. No object of a
// worker's ever changes threads: each is made, used and deleted in its worker's thread.
class PortEngine : public QObject {
    Q_OBJECT
public:
    PortEngine(const QStringList &devices, PortWork work, QObject *parent = nullptr);
    // Stops every port and waits for their threads; nothing is reported any more.
    ~PortEngine() override;

    void start();
    // Safe at any time and from any thread, also before start() or after the end: the
    // operation at every port ends at its next wait, between two frames; nothing more is
    // sent, and every port is closed. A port not yet at work sends nothing at all.
    void stop();
    // Started and not yet finished.
    bool running() const { return m_started && !m_finished; }

signals:
    // On the main thread, as each port's work ends.
    void portEnded(const kdr::PortReport &report);
    // Once every port has ended, in the order the devices were given.
    void finished(const QList<kdr::PortReport> &reports);

private:
    struct Port;
    class Worker;
    struct Item {
        std::function<void()> call; // told by a worker
        int ended = -1;             // else: this port's work has ended with `report`
        PortReport report;
    };

    // In a worker's thread.
    void runPort(int index);
    void handOver(Item item);
    // The workers hand over under the engine's lock, and only one call to take them is
    // posted at a time, under that lock too: no two threads touch the main thread's
    // queue at once, and a race checker sees every hand-over.
    Q_INVOKABLE void takeHandedOver();

    PortWork m_work;
    std::vector<std::unique_ptr<Port>> m_ports;
    QList<PortReport> m_reports;
    int m_ended = 0;
    bool m_started = false;
    bool m_finished = false;

    std::mutex m_lock;
    std::vector<Item> m_handedOver; // under m_lock
    bool m_takePosted = false;      // under m_lock
    bool m_stopped = false;         // under m_lock
};

// A panel operation as a port's work: it reads, writes or greets the panel (six "A"
// at most, to find which port it is on) and is timed. A port already stopped before
// its turn opens nothing and ends as interrupted.
enum class PanelWork { Read, Write, Greet };
PortReport runPanelWork(PanelSession &session, PanelWork work);

} // namespace kdr

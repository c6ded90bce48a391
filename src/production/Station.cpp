// SPDX-License-Identifier: GPL-3.0-or-later
#include "Station.h"

#include "RecordKeeper.h"

#include "files/ConfigurationFile.h"
#include "link/PanelPort.h"
#include "model/HeadlessPanelView.h"
#include "operations/PanelSession.h"

#include <algorithm>

namespace kdr {

// A port's loop as the station hears it, in the port's thread.
class Station::PortObserver : public StationObserver {
public:
    // Each port worker gets its own observer, which lives for that worker's whole loop. It carries
    // the port's begun entry from beforePanel to panelEnded.
    PortObserver(Station &station, PortWorker &worker) : m_station(station), m_worker(worker) {}

    QString beforePanel() override
    {
        // m_recordFailed is shared by every port. Once one port could not write an entry, each
        // other port refuses its next panel here.
        if (m_station.m_recordFailed)
            return QStringLiteral("the record failed");
        RecordKeeper *keeper = m_station.m_setup.keeper;
        // Without a record the panel goes ahead and nothing is written.
        if (!keeper)
            return {};
        // This is checked first, so a full disk or a vanished folder stops the panel before any
        // begun entry is attempted.
        if (const QString problem = keeper->problemAppending(); !problem.isEmpty())
            return QStringLiteral("%1: cannot keep the record there: %2").arg(keeper->path(), problem);
        // On the disk before the first frame that changes the panel.
        m_begun = keeper->begin(m_worker.session().device());
        if (!m_begun.problem.isEmpty()) {
            m_station.m_recordFailed = true;
            return QStringLiteral("%1: could not write: %2").arg(keeper->path(), m_begun.problem);
        }
        return {};
    }

    QString panelEnded(const StationPanel &panel) override
    {
        const PortReport report = PortReport::of(panel.port, panel.result, panel.seconds);
        const int exitStatus = exitStatusOf(report);
        const QString status = statusOf(report, Shown::Write);
        QString why;
        if (RecordKeeper *keeper = m_station.m_setup.keeper) {
            // The outcome is written in this port's thread before the main thread hears of the
            // panel. A failure here also sets m_recordFailed, so the other ports refuse their next
            // panel.
            if (const QString problem = keeper->end(m_begun, report, status, exitStatus); !problem.isEmpty()) {
                m_station.m_recordFailed = true;
                why = QStringLiteral("%1: could not write: %2").arg(keeper->path(), problem);
            }
        }
        // The lambda runs later on the main thread, so it captures copies. The panel copy is
        // mutable so it can get its number of the day there, and tallies and m_status are only
        // touched on that thread.
        m_worker.tell([station = &m_station, told = panel, exitStatus, status]() mutable {
            told.number = station->numberToday(told.port);
            Tally &tally = station->m_tallies[told.port];
            (exitStatus == Exit::kSucceeded ? tally.programmed : tally.failed)++;
            // m_status keeps the highest exit status seen on any port.
            station->m_status = std::max(station->m_status, exitStatus);
            emit station->panelEnded(told, exitStatus, status);
        });
        return why;
    }

    void stateChanged(const StationState &state) override
    {
        // The port name is read now, in the port's thread, and captured by value for the later
        // call.
        m_worker.tell([station = &m_station, port = m_worker.session().device(), state] {
            emit station->stateChanged(port, state);
        });
    }

private:
    Station &m_station;
    PortWorker &m_worker;
    RecordKeeper::Begun m_begun; // the panel being programmed
};

Station::Station(Setup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup))
{
    // Every port gets a zero tally up front, so tally() and total() also cover ports that have not
    // yet ended a panel.
    for (const QString &port : m_setup.ports)
        m_tallies.insert(port, {});
    // The factory runs once per worker and returns that port's report when its loop ends. A loop's
    // non-empty answer becomes report.problem, which portEnded turns into a stop of every port.
    m_engine = std::make_unique<PortEngine>(m_setup.ports, [this](PortWorker &worker) {
        PanelSession &session = worker.session();
        if (m_setup.line)
            session.port().useInProcessLine(m_setup.line);
        // What a write would send: the file applied to the lists.
        ConfigurationFile::apply(m_setup.configuration, session.state(), session.headlessView());
        // observer and loop exist only for this call, which lasts as long as the port runs.
        PortObserver observer(*this, worker);
        StationLoop loop(session, observer, m_setup.count);
        PortReport report = PortReport::of(session.device());
        report.problem = loop.run();
        return report;
    });
    connect(m_engine.get(), &PortEngine::portEnded, this, &Station::portEnded);
    connect(m_engine.get(), &PortEngine::finished, this, &Station::finished);
}

// Members declared after m_engine, such as m_tallies and m_numbers, would otherwise be destroyed
// before it. Resetting it first ends the threads while those members still exist.
Station::~Station()
{
    // Its ports' threads use the rest of the station until they have ended.
    m_engine.reset();
}

void Station::start()
{
    m_engine->start();
}

void Station::stop()
{
    m_engine->stop();
}

Station::Tally Station::total() const
{
    Tally all;
    for (const Tally &tally : m_tallies) {
        all.programmed += tally.programmed;
        all.failed += tally.failed;
    }
    return all;
}

int Station::numberToday(const QString &port)
{
    // The first call for a port creates a null date, which never equals today, so counting starts
    // at 1. For example, the third panel of a day returns 3, and the first after midnight returns
    // 1 again.
    auto &[day, count] = m_numbers[port];
    if (const QDate today = QDate::currentDate(); today != day) {
        day = today;
        count = 0;
    }
    return ++count;
}

void Station::portEnded(const PortReport &report)
{
    // A loop that ended without a problem needs nothing done here.
    if (report.problem.isEmpty())
        return;
    // The record failed: no port programs another panel.
    m_status = std::max(m_status, int(Exit::kOutputFailed));
    // m_status was raised just before, so a listener that calls status() from stoppedFor already
    // sees the record failure.
    emit stoppedFor(report.device, report.problem);
    stop();
}

} // namespace kdr

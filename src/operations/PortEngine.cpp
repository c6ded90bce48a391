// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortEngine.h"

#include "PanelSession.h"

#include "link/PanelProtocol.h"

#include <QElapsedTimer>
#include <QThread>

namespace kdr {

// `session` is set only while runPort() runs the work, so stop() can interrupt the session that is
// live right then.
struct PortEngine::Port {
    QString device;
    std::unique_ptr<QThread> thread;
    PanelSession *session = nullptr; // while its work runs; under the engine's lock
};

class PortEngine::Worker : public PortWorker {
public:
    Worker(PortEngine &engine, PanelSession &session) : m_engine(engine), m_session(session) {}
    PanelSession &session() override { return m_session; }
    // A told call goes into the same hand-over queue as the port's end, with `ended` at -1.
    // Because runPort() hands over the end only after the work returns, every call is taken before
    // the end.
    void tell(std::function<void()> call) override { m_engine.handOver({std::move(call), -1, {}}); }

private:
    PortEngine &m_engine;
    PanelSession &m_session;
};

PortEngine::PortEngine(const QStringList &devices, PortWork work, QObject *parent)
    : QObject(parent), m_work(std::move(work))
{
    for (const QString &device : devices) {
        auto port = std::make_unique<Port>();
        port->device = device;
        m_ports.push_back(std::move(port));
        // One blank report per device, in the order given; takeHandedOver() overwrites each by
        // index, so finished() keeps device order whatever order the ports end in.
        m_reports << PortReport::of(device);
    }
}

PortEngine::~PortEngine()
{
    stop();
    for (const auto &port : m_ports)
        if (port->thread)
            port->thread->wait();
}

void PortEngine::start()
{
    // A second start() does nothing, so threads are never made twice.
    if (m_started)
        return;
    m_started = true;
    if (m_ports.empty()) {
        // Nothing to wait for: the end comes from the event loop, as it would otherwise.
        const std::lock_guard lock(m_lock);
        m_takePosted = true;
        // With no ports, m_ended (0) already equals the port count, so the posted take emits
        // finished() from the event loop.
        QMetaObject::invokeMethod(this, "takeHandedOver", Qt::QueuedConnection);
        return;
    }
    for (size_t i = 0; i < m_ports.size(); ++i) {
        Port &port = *m_ports[i];
        // The index is captured by value; each thread runs only its own Port.
        port.thread.reset(QThread::create([this, i] { runPort(int(i)); }));
        port.thread->setObjectName(port.device);
        port.thread->start();
    }
}

void PortEngine::stop()
{
    const std::lock_guard lock(m_lock);
    m_stopped = true;
    for (const auto &port : m_ports)
        if (port->session)
            port->session->interrupt();
}

void PortEngine::runPort(int index)
{
    Port &port = *m_ports[size_t(index)];
    PortReport report;
    {
        // Made here, so that it belongs to this thread, and deleted here before the
        // report leaves: nothing of it is on any stack then.
        PanelSession session(port.device);
        {
            // Setting the pointer and checking m_stopped under one lock leaves no gap. Either
            // stop() comes later and sees the session, or it came earlier and the session is
            // interrupted here before any work.
            const std::lock_guard lock(m_lock);
            port.session = &session;
            if (m_stopped)
                session.interrupt();
        }
        Worker worker(*this, session);
        report = m_work(worker);
        // The report names the port's device, whatever the work put there.
        report.device = port.device;
        const std::lock_guard lock(m_lock);
        port.session = nullptr;
    }
    // Handed over only after the session's scope has closed, so the session is already deleted on
    // this thread.
    handOver({{}, index, std::move(report)});
}

void PortEngine::handOver(Item item)
{
    const std::lock_guard lock(m_lock);
    m_handedOver.push_back(std::move(item));
    // A take is posted only when none is pending. takeHandedOver() clears the flag under the lock
    // before running the items, so anything handed over meanwhile gets a post of its own.
    if (!std::exchange(m_takePosted, true))
        QMetaObject::invokeMethod(this, "takeHandedOver", Qt::QueuedConnection);
}

void PortEngine::takeHandedOver()
{
    std::vector<Item> items;
    {
        const std::lock_guard lock(m_lock);
        items.swap(m_handedOver);
        m_takePosted = false;
    }
    for (Item &item : items) {
        if (item.call) {
            item.call();
            continue;
        }
        // Its thread has nothing left to do but end.
        m_ports[size_t(item.ended)]->thread->wait();
        m_reports[item.ended] = item.report;
        ++m_ended;
        emit portEnded(item.report);
    }
    // `m_finished` makes finished() fire only once, even if more takes come later.
    if (!m_finished && m_ended == int(m_ports.size())) {
        m_finished = true;
        emit finished(m_reports);
    }
}

PortReport runPanelWork(PanelSession &session, PanelWork work)
{
    PortReport report = PortReport::of(session.device());
    QElapsedTimer clock;
    clock.start();
    switch (work) {
    case PanelWork::Read:
        report.result = session.readPanel();
        break;
    case PanelWork::Write:
        report.result = session.writePanel();
        break;
    case PanelWork::Greet:
        report.result = session.greetPanel(PanelProtocol::kHandshakeAttempts);
        break;
    }
    // Nanoseconds to seconds, e.g. 2 500 000 000 ns gives 2.5.
    report.seconds = double(clock.nsecsElapsed()) / 1e9;
    return report;
}

} // namespace kdr

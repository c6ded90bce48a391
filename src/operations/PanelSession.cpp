// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelSession.h"

#include "PanelOperations.h"

#include "link/PanelPort.h"
#include "link/PanelProtocol.h"
#include "link/TickWaiter.h"
#include "model/HeadlessPanelView.h"

namespace kdr {

// Port and waiter are Qt children of the session and are deleted with it; `view` and `status`
// belong to the caller, and the operations keep references to them, so they must outlive the
// session.
PanelSession::PanelSession(const QString &device, SwitchPanelView &view, StatusBox &status, QObject *parent)
    : QObject(parent), m_port(new PanelPort(device, this)), m_waiter(new TickWaiter(m_state, *m_port, this))
{
    wire(view, status);
}

// Members are built in declaration order, so `m_state` exists before the headless view that takes
// it, and `m_port` exists before the waiter that takes `*m_port`.
PanelSession::PanelSession(const QString &device, QObject *parent)
    : QObject(parent), m_headlessView(std::make_unique<HeadlessPanelView>(m_state)),
      m_headlessStatus(std::make_unique<HeadlessStatusBox>()), m_port(new PanelPort(device, this)),
      m_waiter(new TickWaiter(m_state, *m_port, this))
{
    wire(*m_headlessView, *m_headlessStatus);
}

void PanelSession::wire(SwitchPanelView &view, StatusBox &status)
{
    // The protocol is made before the operations, which keep a reference to it; as unique_ptrs
    // declared in that order, the operations are destroyed first, and both go before the QObject
    // base deletes the port and waiter.
    m_protocol = std::make_unique<PanelProtocol>(m_state, *m_port, *m_waiter);
    m_operations = std::make_unique<PanelOperations>(m_state, *m_port, *m_waiter, *m_protocol, view, status);
}

// Defaulted here, where the forward-declared types held by unique_ptr are complete.
PanelSession::~PanelSession() = default;

OperationResult PanelSession::readPanel()
{
    return m_operations->readPanel();
}

OperationResult PanelSession::writePanel()
{
    return m_operations->writePanel();
}

OperationResult PanelSession::greetPanel(int attempts)
{
    return m_operations->greetPanel(attempts);
}

bool PanelSession::busy() const
{
    return m_operations->busy();
}

bool PanelSession::stopped() const
{
    return m_waiter->stopped();
}

// The header says this returns false once interrupted; that answer comes from the same waiter
// whose interrupt() ends an operation's waits.
bool PanelSession::pause(std::chrono::milliseconds duration)
{
    return m_waiter->Pause(duration);
}

void PanelSession::setProgress(std::function<void(int, int)> progress)
{
    m_operations->setProgress(std::move(progress));
}

QString PanelSession::device() const
{
    return m_port->device();
}

void PanelSession::setDevice(const QString &device)
{
    m_port->setDevice(device);
}

void PanelSession::interrupt()
{
    m_waiter->interrupt();
}

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationLoop.h"

#include "PanelSession.h"
#include "PortReport.h"

#include <QElapsedTimer>

namespace kdr {

StationLoop::StationLoop(PanelSession &session, StationObserver &observer, int count)
    : m_session(session), m_observer(observer), m_count(count)
{
}

QString StationLoop::run()
{
    m_session.setProgress([this](int done, int steps) { show({StationState::Programming, {}, done, steps}); });
    show({});
    QElapsedTimer sinceGreeting;
    while (!m_session.stopped()) {
        sinceGreeting.start();
        // One "A": a panel that is there answers it, an empty cable costs one tick.
        const OperationResult greeting = m_session.greetPanel(1);
        if (m_session.stopped())
            break;
        const bool answered = greeting.succeeded();
        if (greeting.outcome == OperationOutcome::PortNotOpened)
            show({StationState::PortProblem, problemOf(PortReport::of(m_session.device(), greeting)), 0, 0});
        else if (m_shown.kind == StationState::PortProblem)
            show({});
        if (m_phase == Phase::Removing) {
            m_unanswered = answered ? 0 : m_unanswered + 1;
            if (m_unanswered >= kUnansweredWhenGone) {
                m_phase = Phase::Waiting;
                show({});
            }
        } else if (answered) {
            if (!program())
                return m_why;
            sinceGreeting.start();
        }
        const auto waited = std::chrono::milliseconds(sinceGreeting.elapsed());
        if (!m_session.pause(kGreetingInterval - waited))
            break;
    }
    return {};
}

bool StationLoop::program()
{
    if (m_session.stopped())
        return false;
    if (m_why = m_observer.beforePanel(); !m_why.isEmpty())
        return false;
    QElapsedTimer clock;
    clock.start();
    StationPanel panel{m_session.device(), 0, m_session.writePanel(), 0};
    panel.seconds = double(clock.nsecsElapsed()) / 1e9;
    if (m_why = m_observer.panelEnded(panel); !m_why.isEmpty())
        return false;
    if (panel.result.succeeded() && ++m_programmed == m_count)
        return false;
    if (m_session.stopped())
        return false;
    const PortReport report = PortReport::of(panel.port, panel.result, panel.seconds);
    show(panel.result.succeeded() ? StationState{StationState::Programmed, {}, 0, 0}
                                  : StationState{StationState::Failed, problemOf(report), 0, 0});
    m_phase = Phase::Removing;
    m_unanswered = 0;
    return true;
}

void StationLoop::show(const StationState &state)
{
    if (m_anyShown && state == m_shown)
        return;
    m_anyShown = true;
    m_shown = state;
    m_observer.stateChanged(state);
}

} // namespace kdr

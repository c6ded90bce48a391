// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationLoop.h"

#include "PanelSession.h"
#include "PortReport.h"
#include "StepStatus.h"

#include <QElapsedTimer>

namespace kdr {

StationLoop::StationLoop(PanelSession &session, StationObserver &observer, int count)
    : m_session(session), m_observer(observer), m_count(count)
{
}

QString StationLoop::run()
{
    // Every progress step becomes a Programming state with new counts. Since the counts differ
    // each time, show() passes every step on.
    m_session.setProgress([this](int done, int steps) {
        StationState programming;
        programming.kind = StationState::Programming;
        programming.done = done;
        programming.steps = steps;
        show(programming);
    });
    // `m_anyShown` is still false here, so the first Waiting state reaches the observer even
    // though it equals the default `m_shown`.
    show({});
    QElapsedTimer sinceGreeting;
    while (!m_session.stopped()) {
        // Timed from the greeting's start, so a greeting that took 300 ms leaves a 700 ms pause
        // before the next one.
        sinceGreeting.start();
        // One "A": a panel that is there answers it, an empty cable costs one tick.
        const OperationResult greeting = m_session.greetPanel(1);
        // A stop during the greeting ends the loop without showing or counting what came back.
        if (m_session.stopped())
            break;
        const bool answered = greeting.succeeded();
        if (greeting.outcome == OperationOutcome::PortNotOpened) {
            const QString why = portOpenReason(greeting.portError);
            StationState problem;
            problem.kind = StationState::PortProblem;
            problem.reason = problemOf(PortReport::of(m_session.device(), greeting));
            problem.text = why.isEmpty() ? QStringLiteral("THE SYSTEM REFUSED TO OPEN IT") : why;
            show(problem);
        } else if (m_shown.kind == StationState::PortProblem)
            show({});
        if (m_phase == Phase::Removing) {
            // Counts unanswered greetings in a row. An answer resets it, and so does a port that
            // cannot be opened, since that is not a success either. Two in a row mean the panel
            // has gone.
            m_unanswered = answered ? 0 : m_unanswered + 1;
            if (m_unanswered >= kUnansweredWhenGone) {
                m_phase = Phase::Waiting;
                show({});
            }
        } else if (answered) {
            // The loop then ends with `m_why`, which is empty when the count was reached or the
            // session stopped.
            if (!program())
                return m_why;
            // Restarted so that the next greeting comes a full interval after the write ended.
            sinceGreeting.start();
        }
        const auto waited = std::chrono::milliseconds(sinceGreeting.elapsed());
        if (!m_session.pause(kGreetingInterval - waited))
            break;
    }
    return {};
}

// The order matters: the observer is asked before anything is sent, and told of the outcome before
// the panel is counted or shown.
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
    // Only successes count. With `m_count` at 0, `m_programmed` is already 1 after the first
    // increment and never equals 0, so the loop has no end.
    if (panel.result.succeeded() && ++m_programmed == m_count)
        return false;
    if (m_session.stopped())
        return false;
    StationState ended;
    ended.kind = panel.result.succeeded() ? StationState::Programmed : StationState::Failed;
    if (!panel.result.succeeded()) {
        ended.reason = problemOf(PortReport::of(panel.port, panel.result));
        ended.text = panel.result.statusText;
        ended.failedSwitch = panel.result.failedSwitch;
    }
    show(ended);
    // Waits for the panel to go, counting again from zero.
    m_phase = Phase::Removing;
    m_unanswered = 0;
    return true;
}

void StationLoop::show(const StationState &state)
{
    // Repeats are dropped using the defaulted ==, so the observer hears only real changes.
    if (m_anyShown && state == m_shown)
        return;
    m_anyShown = true;
    m_shown = state;
    m_observer.stateChanged(state);
}

} // namespace kdr

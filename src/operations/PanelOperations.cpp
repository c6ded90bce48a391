// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelOperations.h"

#include "StepStatus.h"

#include "link/PanelPort.h"
#include "link/PanelProtocol.h"
#include "link/SerialPorts.h"
#include "link/TickWaiter.h"
#include "link/WireTrace.h"
#include "model/StatusBox.h"
#include "model/StatusTexts.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>

namespace kdr {

using namespace StatusTexts;

namespace {

// A lost line and an interruption keep their meaning; every other failed link outcome counts as
// bad data.
OperationOutcome outcomeOfFailedStep(LinkOutcome outcome)
{
    switch (outcome) {
    case LinkOutcome::ConnectionLost:
        return OperationOutcome::ConnectionLost;
    case LinkOutcome::Interrupted:
        return OperationOutcome::Interrupted;
    default:
        return OperationOutcome::BadData;
    }
}

// A second operation started while one runs does nothing at all.
OperationResult refusedAsBusy()
{
    // Only the outcome is set. Callers return this before they touch the status box, the trace or
    // the port.
    OperationResult result;
    result.outcome = OperationOutcome::Busy;
    return result;
}

// A greeting that fails other than by a lost line or an interruption means the panel did not
// answer, so BadData becomes NoResponse.
OperationOutcome outcomeOfFailedGreeting(LinkOutcome outcome)
{
    const OperationOutcome o = outcomeOfFailedStep(outcome);
    return o == OperationOutcome::BadData ? OperationOutcome::NoResponse : o;
}

} // namespace

PanelOperations::PanelOperations(WorkingState &state, PanelPort &port, TickWaiter &waiter, PanelProtocol &protocol,
                                 SwitchPanelView &view, StatusBox &status)
    : m_state(state), m_port(port), m_waiter(waiter), m_protocol(protocol), m_view(view), m_status(status)
{
}

// A stop is checked for before opening, so a stopped waiter never opens the port. On a successful
// open, portError is None.
bool PanelOperations::opened(OperationResult &result)
{
    if (m_waiter.stopped()) {
        result.outcome = OperationOutcome::Interrupted;
        return false;
    }
    result.portError = m_port.open(kPanelLineSettings);
    if (result.portError == PortOpenError::None)
        return true;
    result.outcome = OperationOutcome::PortNotOpened;
    return false;
}

// The progress callback is optional; without one, progress goes nowhere.
void PanelOperations::progress(int done, int steps) const
{
    if (m_progress)
        m_progress(done, steps);
}

// Unlike opened(), this shows the failure in the status box: an interruption as bad data, and a
// port that would not open with its short name and the reason, when the reason is known.
bool PanelOperations::openPort(OperationResult &result)
{
    if (opened(result))
        return true;
    if (result.outcome == OperationOutcome::Interrupted)
        return fail(result, OperationOutcome::Interrupted, kBadData), false;
    if (result.portError == PortOpenError::None)
        return true;
    fail(result, OperationOutcome::PortNotOpened,
         portNotOpened(shortDeviceName(m_port.device()), portOpenReason(result.portError)));
    return false;
}

// statusAfterStep decides whether a step changes the status box. A step it gives nothing for
// leaves the box as it is, and a text with no colour keeps the current colour.
void PanelOperations::report(StepKind kind, const StepResult &step)
{
    const auto shown = statusAfterStep(kind, step.outcome);
    if (!shown)
        return;
    if (shown->colour)
        m_status.setStatusColour(*shown->colour);
    m_status.setStatusText(shown->text);
}

// A failure always turns the box red and shows it, and the result carries the same text, so the
// trace's end matches what the box says.
OperationResult &PanelOperations::fail(OperationResult &result, OperationOutcome outcome, const QString &text)
{
    m_status.setStatusColour(StatusColour::Red);
    m_status.setStatusText(text);
    m_status.showStatus();
    result.outcome = outcome;
    result.statusText = text;
    return result;
}

// A switchIndex of -1 marks a failure at no switch, such as the closing write; in that case the
// view is not told of a failed switch.
OperationResult &PanelOperations::failAt(OperationResult &result, int switchIndex, OperationOutcome outcome)
{
    result.failedSwitch = switchIndex;
    if (switchIndex >= 0)
        m_view.showFailedSwitch(switchIndex);
    return fail(result, outcome, kBadData);
}

// On success the box turns green without a showStatus() call; the caller has already shown it.
OperationResult &PanelOperations::succeed(OperationResult &result, const QString &text)
{
    m_status.setStatusColour(StatusColour::Green);
    m_status.setStatusText(text);
    result.outcome = OperationOutcome::Succeeded;
    result.statusText = text;
    return result;
}

// The port tells a lost cable apart from a stop: lostConnection() gives ConnectionLost, and
// anything else gives Interrupted. Both are shown as bad data.
OperationResult &PanelOperations::stopped(OperationResult &result)
{
    return fail(result, m_port.lostConnection() ? OperationOutcome::ConnectionLost : OperationOutcome::Interrupted,
                kBadData);
}

// After a reply this waits one tick and then checks that nothing more arrived. A stopped wait ends
// the operation. Stray bytes make the step bad data and clear that switch's reading, so the
// reading is never shown.
bool PanelOperations::pauseAfterReply(OperationResult &result, StepKind kind, int switchIndex)
{
    if (!m_waiter.WaitOneTick()) {
        stopped(result);
        return false;
    }
    const LinkOutcome tail = m_protocol.CheckReplyEnded();
    if (tail == LinkOutcome::Ok)
        return true;
    report(kind, {tail, std::nullopt});
    if (switchIndex >= 0)
        result.codesRead[switchIndex].reset();
    failAt(result, switchIndex, OperationOutcome::BadData);
    return false;
}

// Runs one operation from start to end. It refuses when busy, shows the start text in yellow, runs
// beforeOpening before the port opens, traces the operation, and hands the open port to
// withPortOpen.
OperationResult PanelOperations::run(const QString &what, const QString &startText,
                                     const std::function<void()> &beforeOpening,
                                     const std::function<OperationResult &(OperationResult &)> &withPortOpen)
{
    if (m_busy)
        return refusedAsBusy();
    // The busy flag goes back to false on every return from here.
    const QScopedValueRollback<bool> busy(m_busy, true);
    OperationResult result;

    m_status.setStatusColour(StatusColour::Yellow);
    m_status.setStatusText(startText);
    m_status.showStatus();
    beforeOpening();

    // What happens on the wire is kept for the service desk, operation by operation.
    traceOperationBegins(m_port.device(), what);
    // The guard reads result.statusText when the function returns, so the trace ends with the
    // final text, including the case of a port that would not open. Because it is declared before
    // the closer, it runs after the port has closed.
    const auto traced = qScopeGuard([&] { traceOperationEnds(m_port.device(), result.statusText); });
    if (!openPort(result))
        return result;
    // Every path after the port opened ends with it closed and the timer quiet.
    const auto closer = qScopeGuard([this] {
        m_port.close();
        m_waiter.stop();
    });
    return withPortOpen(result);
}

// Greets the panel, then pauses one tick before the first step; each failure is shown in the
// status box.
bool PanelOperations::greeted(OperationResult &result)
{
    if (const LinkOutcome greeting = m_protocol.Handshake(); greeting != LinkOutcome::Ok) {
        // A line lost while greeting is a lost line, said as wherever else it is lost.
        const OperationOutcome outcome = outcomeOfFailedGreeting(greeting);
        // A lost line is shown as bad data, as it is everywhere else; any other failure is shown
        // as no response.
        fail(result, outcome, outcome == OperationOutcome::ConnectionLost ? kBadData : kNoResponse);
        return false;
    }
    result.greeted = true;
    if (!m_waiter.WaitOneTick()) {
        // Before the first switch: that is where it stopped.
        if (stopped(result).outcome == OperationOutcome::ConnectionLost)
            failAt(result, 0, OperationOutcome::ConnectionLost);
        return false;
    }
    return true;
}

// Unlike run(), this shows nothing in the status box and sets no statusText. The trace gets its
// own answered or no-answer ending, and attempts is passed on to Handshake.
OperationResult PanelOperations::greetPanel(int attempts)
{
    if (m_busy)
        return refusedAsBusy();
    const QScopedValueRollback<bool> busy(m_busy, true);
    OperationResult result;
    traceOperationBegins(m_port.device(), QStringLiteral("GREETING"));
    const auto traced = qScopeGuard([&] {
        traceOperationEnds(m_port.device(),
                           result.greeted ? QStringLiteral("THE PANEL ANSWERED") : QStringLiteral("NO ANSWER"));
    });
    // A failed open returns with the outcome opened() set, PortNotOpened or Interrupted, and
    // nothing is shown.
    if (!opened(result))
        return result;
    const auto closer = qScopeGuard([this] {
        m_port.close();
        m_waiter.stop();
    });
    const LinkOutcome greeting = m_protocol.Handshake(attempts);
    result.greeted = greeting == LinkOutcome::Ok;
    result.outcome = result.greeted ? OperationOutcome::Succeeded : outcomeOfFailedGreeting(greeting);
    return result;
}

OperationResult PanelOperations::readPanel()
{
    // The panel name is cleared before the port opens, so a failed read leaves no stale name.
    return run(
        QStringLiteral("READ"), kStartingRead, [this] { m_view.setPanelNameText(QString()); },
        [this](OperationResult &result) -> OperationResult & { return readSwitches(result); });
}

OperationResult &PanelOperations::readSwitches(OperationResult &result)
{
    if (!greeted(result))
        return result;
    // There is one progress step for the greeting and one for each switch, so ten switches make 11
    // steps.
    constexpr int kSteps = 1 + kSwitchCount;
    progress(1, kSteps);
    // A reading is shown only after the pause that follows it: whatever comes in that
    // pause tells whether the reply was whole when it was taken.
    for (int i = 0; i < kSwitchCount; ++i) {
        // The switch's panel address goes into the shared working state before the read step.
        m_state.address_l = Code(panelAddress(i));
        m_status.showStatus();
        const StepResult step = m_protocol.ReadSwitchCode();
        report(StepKind::Read, step);
        // Nothing was read: leave the switch as it stands rather than show a guess.
        if (!step.value)
            return failAt(result, i, outcomeOfFailedStep(step.outcome));
        result.codesRead[i] = *step.value;
        // Only a reply that came whole and in time gets the pause check. A step that carries a
        // value with another outcome goes straight to being shown.
        if (step.outcome == LinkOutcome::Ok && !pauseAfterReply(result, StepKind::Read, i)) {
            // The reply came whole and in time; a cable lost in the pause after it
            // takes nothing from it: the switch shows it, the next one is where it
            // stopped (after the tenth, the tenth's pause is).
            if (result.outcome != OperationOutcome::ConnectionLost || !result.codesRead[i])
                return result;
            showSwitch(i);
            // For example, a cable lost after index 2 fails at index 3, and one lost after index 9
            // stays at index 9.
            return failAt(result, std::min(i + 1, kSwitchCount - 1), OperationOutcome::ConnectionLost);
        }
        showSwitch(i);
        // Out of range: the switch shows what was read, and the read stops at once.
        if (m_state.error_flag == 1)
            return failAt(result, i, OperationOutcome::BadData);
        // After switch index i, progress is 2 + i of 11; index 0 gives 2.
        progress(2 + i, kSteps);
    }
    return succeed(result, kReadSuccessful);
}

// Selects the list positions decoded from the switch's code, then empties and hides its
// designation box.
void PanelOperations::showSwitch(int switchIndex)
{
    selectDecodedCode(m_state, m_view, switchIndex);
    m_view.setDesignationText(switchIndex, QString());
    m_view.setDesignationVisible(switchIndex, false);
}

OperationResult PanelOperations::writePanel()
{
    // collectCodesForWriting fills incomplete before the port opens, and writeSwitches reads it
    // afterwards. Both lambdas hold it by reference, which stays valid because run() returns
    // before writePanel does.
    std::optional<int> incomplete;
    return run(
        QStringLiteral("WRITE"), kStartingWrite, [&] { incomplete = collectCodesForWriting(m_state, m_view); },
        [&](OperationResult &result) -> OperationResult & { return writeSwitches(result, incomplete); });
}

OperationResult &PanelOperations::writeSwitches(OperationResult &result, std::optional<int> incomplete)
{
    // Refused with the port open and nothing sent.
    if (m_state.error_flag == 1) {
        // This is the index collectCodesForWriting gave, or -1 when it gave none; the view is told
        // even when the value is -1.
        result.failedSwitch = incomplete.value_or(-1);
        m_view.showFailedSwitch(result.failedSwitch);
        return fail(result, OperationOutcome::Incomplete, kIncomplete);
    }
    if (!greeted(result))
        return result;
    // Addresses 0 through kClosingAddress take one step each, plus one step for the greeting.
    constexpr int kSteps = 2 + kClosingAddress;
    progress(1, kSteps);
    for (int address = 0; address <= kClosingAddress; ++address) {
        m_state.address_l = Code(address);
        // Switch addresses send that switch's w code; any address past the switches sends BL.
        m_state.data_l = address < kSwitchCount ? m_state.sw[address].w : m_state.BL;
        const int failedSwitch = address < kSwitchCount ? address : -1;
        const StepResult step = m_protocol.WriteSwitchCode();
        report(StepKind::Write, step);
        // Whatever the write step gives back is kept for each switch, even when the step failed.
        if (address < kSwitchCount)
            result.codesRead[address] = step.value;
        // The working state's error flag, not the step's outcome, decides whether the write stops
        // here.
        if (m_state.error_flag == 1)
            return failAt(result, failedSwitch, outcomeOfFailedStep(step.outcome));
        if (!pauseAfterReply(result, StepKind::Write, failedSwitch)) {
            // Written and verified: a cable lost in the pause after it stops the write
            // at the next step (after the closing value, at its own).
            if (result.outcome == OperationOutcome::ConnectionLost && address < kClosingAddress)
                return failAt(result, address + 1 < kSwitchCount ? address + 1 : -1, OperationOutcome::ConnectionLost);
            return result;
        }
        progress(2 + address, kSteps);
    }
    return succeed(result, kProgrammed);
}

} // namespace kdr

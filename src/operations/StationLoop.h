// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OperationResult.h"

#include <QString>

#include <chrono>

namespace kdr {

class PanelSession;

// One panel that a station programmed, or tried to.
struct StationPanel {
    QString port;
    int number = 0; // the panel's number of the day at this port, from 1 (given by whoever counts)
    OperationResult result;
    double seconds = 0;
};

// What a station's port is doing, as whoever shows it needs to know.
struct StationState {
    enum Kind {
        Waiting,     // for a panel
        PortProblem, // the port cannot be opened: `reason` ("could not open: no such port");
                     // tried again each second
        Programming, // `done` of `steps` steps
        Programmed,  // waiting for the panel to go
        Failed,      // `reason`; waiting for the panel to go
    };
    Kind kind = Waiting;
    QString reason;        // PortProblem, Failed: why, in plain words ("bad switch panel data at SW7")
    QString text;          // the same as a status text for a person ("COMMUNICATIONS FAILURE-BAD …")
    int failedSwitch = -1; // Failed: 0 … 9 where it stopped at a switch
    int done = 0;
    int steps = 0;

    bool operator==(const StationState &) const = default;
};

// What a station loop asks and tells, in its port's thread.
class StationObserver {
public:
    virtual ~StationObserver() = default;
    // Before a panel that answered is programmed, before anything is sent that changes
    // it: empty to go on, else why the station must stop (its record cannot be written).
    virtual QString beforePanel() = 0;
    // After it: empty to go on, else why the station must stop. Returns only once the
    // panel's outcome is kept (in the record), before the station turns to the next.
    virtual QString panelEnded(const StationPanel &panel) = 0;
    // Only when the state changes (progress counts as a change).
    virtual void stateChanged(const StationState &state) = 0;
};

// The production line at one port, for as long as it runs: it waits for a panel
// (the handshake, once a second, and nothing else), programs and verifies it exactly
// as a write does, and then waits until the panel has gone (two handshakes in a row
// unanswered, or the adapter gone) before it waits for the next. A panel is never
// programmed twice without being disconnected in between, and one that failed is
// not tried again until then. An adapter that went away, or a port that could not be
// opened, is tried again each second under its name.
//
// Runs in its session's thread, to its end: the session stopped (from any thread,
// PanelSession::interrupt()), its count reached, or the observer's word.
class StationLoop {
public:
    static constexpr std::chrono::milliseconds kGreetingInterval{1000};
    static constexpr int kUnansweredWhenGone = 2;

    // The session's lists hold what is to be written. `count`: panels to program
    // before the loop ends (0: no end).
    StationLoop(PanelSession &session, StationObserver &observer, int count);

    // Empty when it was stopped or reached its count, else why it ended.
    QString run();

private:
    enum class Phase { Waiting, Removing };

    // False when the loop ends here (`m_why` then says why, if anything does).
    bool program();
    void show(const StationState &state);

    PanelSession &m_session;
    StationObserver &m_observer;
    const int m_count;
    Phase m_phase = Phase::Waiting;
    StationState m_shown;
    bool m_anyShown = false;
    int m_unanswered = 0;
    int m_programmed = 0;
    QString m_why;
};

} // namespace kdr

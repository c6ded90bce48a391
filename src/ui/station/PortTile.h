// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/StationLoop.h"

#include <QFrame>

class QLabel;
class QProgressBar;

namespace kdr {

class AnnouncedText;
class StateIcon;

// One port of a production station, readable from two metres away: the port and its
// adapter; what it is doing now in large text, in a colour and with an icon of its
// own, so that colour is never the only cue (WAITING FOR A PANEL; PROGRAMMING, with
// a bar over the steps; PROGRAMMED – DISCONNECT; FAILED AT SW7 and why, until the
// panel is unplugged; PORT PROBLEM and why); the panels programmed and failed at it.
// Screen readers hear each change of state, under the port's name.
class PortTile : public QFrame {
    Q_OBJECT
public:
    PortTile(const QString &port, const QString &adapter, QWidget *parent = nullptr);

    void setState(const StationState &state);
    // A panel ended here: programmed, or failed.
    void countPanel(bool programmed);
    // The station has stopped: the tile says so, in grey.
    void setStopped();

    QString port() const { return m_port; }
    StationState state() const { return m_state; }
    // "WAITING FOR A PANEL", "FAILED AT SW7" …, and what follows it, as shown.
    QString headline() const;
    QString detail() const;
    QColor colour() const;
    int programmed() const { return m_programmed; }
    int failed() const { return m_failed; }

private:
    // Shows the state, the stop and the counts as they are now.
    void refresh();

    QString m_port;
    StationState m_state;
    bool m_stopped = false;
    int m_programmed = 0;
    int m_failed = 0;
    StateIcon *m_icon;
    AnnouncedText *m_headline;
    QLabel *m_detail;
    QProgressBar *m_progress;
    QLabel *m_counts;
};

} // namespace kdr

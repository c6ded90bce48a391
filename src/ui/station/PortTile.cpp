// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortTile.h"

#include "AnnouncedText.h"
#include "StateIcon.h"
#include "StationFonts.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kdr {

namespace {

// The state's text at least 20 points, its detail and the counts large enough to read
// from where the panels are plugged in.
constexpr int kHeadlinePoints = 22;
// Used for the title (bold), the detail and the counts.
constexpr int kDetailPoints = 13;

// Each state's headline and colour, in the order of a station's states.
struct Look {
    // UTF-8, read with fromUtf8 so the dash in "PROGRAMMED – DISCONNECT" survives.
    const char *headline;
    QColor colour;
};
// lookOf indexes this with the kind as a number, so it needs one entry per kind.
const Look kLooks[] = {
    {"WAITING FOR A PANEL", QColor(225, 232, 240)},
    {"PORT PROBLEM", QColor(255, 165, 0)},
    {"PROGRAMMING", QColor(255, 255, 0)},
    {"PROGRAMMED \u2013 DISCONNECT", QColor(0, 255, 0)},
    {"FAILED", QColor(255, 0, 0)},
};
// Stopped is no kind of state: it is kept apart and wins over whatever state the tile last had.
const Look kStopped{"STOPPED", QColor(200, 200, 200)};

const Look &lookOf(bool stopped, StationState::Kind kind)
{
    return stopped ? kStopped : kLooks[kind];
}

} // namespace

PortTile::PortTile(const QString &port, const QString &adapter, QWidget *parent)
    : QFrame(parent), m_port(port), m_icon(new StateIcon(this)), m_headline(new AnnouncedText(this)),
      m_detail(new QLabel(this)), m_progress(new QProgressBar(this)), m_counts(new QLabel(this))
{
    setObjectName(QStringLiteral("PortTile"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("PORT ") + port);
    // The port alone, or "COM3  —  adapter" when an adapter name is known.
    auto *title = new QLabel(adapter.isEmpty() ? port : port + QStringLiteral("  \u2014  ") + adapter, this);
    title->setFont(stationFont(font(), kDetailPoints, true));
    title->setWordWrap(true);
    m_headline->setFont(stationFont(font(), kHeadlinePoints, true));
    m_headline->setAccessibleName(port);
    m_detail->setFont(stationFont(font(), kDetailPoints, false));
    m_detail->setWordWrap(true);
    m_counts->setFont(stationFont(font(), kDetailPoints, false));
    // The steps are spelt out in the detail line instead, as "STEP 3 OF 12".
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("PROGRESS ON ") + port);

    auto *state = new QHBoxLayout;
    state->addWidget(m_icon);
    state->addWidget(m_headline, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addLayout(state);
    layout->addWidget(m_progress);
    layout->addWidget(m_detail);
    // The stretch keeps the counts at the bottom of the tile however short the detail is.
    layout->addStretch(1);
    layout->addWidget(m_counts);
    // So a new tile shows its initial state and "0 PROGRAMMED, 0 FAILED" before any setState.
    refresh();
}

void PortTile::setState(const StationState &state)
{
    m_state = state;
    refresh();
}

void PortTile::countPanel(bool programmed)
{
    // Raises one counter: countPanel(false) twice gives "0 PROGRAMMED, 2 FAILED".
    ++(programmed ? m_programmed : m_failed);
    refresh();
}

void PortTile::setStopped()
{
    m_stopped = true;
    refresh();
}

QString PortTile::headline() const
{
    QString text = QString::fromUtf8(lookOf(m_stopped, m_state.kind).headline);
    // failedSwitch counts from 0 and is negative when no switch is known: 6 gives "FAILED AT SW7".
    if (!m_stopped && m_state.kind == StationState::Failed && m_state.failedSwitch >= 0)
        text += QStringLiteral(" AT SW%1").arg(m_state.failedSwitch + 1);
    return text;
}

QString PortTile::detail() const
{
    // A stopped tile shows the headline alone.
    if (m_stopped)
        return {};
    switch (m_state.kind) {
    case StationState::PortProblem:
        return m_state.text + QStringLiteral(" \u2014 TRYING AGAIN EVERY SECOND");
    case StationState::Programming:
        return QStringLiteral("STEP %1 OF %2").arg(m_state.done).arg(m_state.steps);
    case StationState::Failed:
        return m_state.text + QStringLiteral(" \u2014 DISCONNECT THE PANEL");
    case StationState::Waiting:
    case StationState::Programmed:
        break;
    }
    // Waiting and Programmed need no detail.
    return {};
}

QColor PortTile::colour() const
{
    return lookOf(m_stopped, m_state.kind).colour;
}

void PortTile::refresh()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour());
    // Black text on every background colour, whatever the system's theme.
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    // The icon's kinds follow the state's kinds in order, with Stopped kept apart.
    m_icon->setKind(m_stopped ? StateIcon::Stopped : StateIcon::Kind(m_state.kind));
    // Heard by screen readers only when the headline changes, so refreshing the counts stays
    // silent.
    m_headline->announce(headline());
    m_detail->setText(detail());
    const bool programming = !m_stopped && m_state.kind == StationState::Programming;
    // The bar shows only while programming, over 0 to the step count: 3 of 12 fills a quarter.
    m_progress->setVisible(programming);
    if (programming) {
        m_progress->setRange(0, m_state.steps);
        m_progress->setValue(m_state.done);
    }
    m_counts->setText(QStringLiteral("%1 PROGRAMMED, %2 FAILED").arg(m_programmed).arg(m_failed));
}

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelSearch.h"

#include "model/StatusBox.h"
#include "model/StatusTexts.h"
#include "operations/PanelFinder.h"

namespace kdr {

PanelSearch::PanelSearch(Window window, QObject *parent) : QObject(parent), m_window(std::move(window)) {}

PanelSearch::~PanelSearch() = default;

void PanelSearch::start()
{
    m_claim = m_window.activity.claim();
    if (!m_claim)
        return;
    StatusBox &status = m_window.status;
    status.setStatusColour(StatusColour::Yellow);
    status.setStatusText(StatusTexts::kSearching);
    status.showStatus();
    m_finder = std::make_unique<PanelFinder>(m_window.ports());
    connect(m_finder.get(), &PanelFinder::finished, this, [this](const PanelFinder::Outcome &outcome) {
        // Deleted later, not from inside its own signal: it ends its threads when deleted.
        m_finder.release()->deleteLater();
        m_window.status.setStatusColour(outcome.colour());
        m_window.status.setStatusText(outcome.statusText(true));
        // Over before its port is chosen: the chooser takes nothing while the window is busy.
        m_claim.reset();
        if (!outcome.found.isEmpty())
            m_window.choose(outcome.found);
    });
    m_finder->start();
}

void PanelSearch::stop()
{
    if (m_finder)
        m_finder->stop();
}

} // namespace kdr

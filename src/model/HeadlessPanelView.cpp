// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadlessPanelView.h"

namespace kdr {

// A position outside the module list is stored as -1, so the shared selection handling then reads
// no selection back through modulePosition().
HeadlessPanelView::HeadlessPanelView(WorkingState &state) : m_state(state) {}

void HeadlessPanelView::selectModulePosition(int switchIndex, int position)
{
    m_switches.at(switchIndex).module = isModulePosition(position) ? position : -1;
    moduleListSelected(m_state, *this, switchIndex);
}

void HeadlessPanelView::selectChannelPosition(int switchIndex, int position)
{
    // The channel list works the same way: channelPosition() returns the stored position, or -1
    // when nothing is selected.
    m_switches.at(switchIndex).channel = isChannelPosition(position) ? position : -1;
    channelListSelected(m_state, *this, switchIndex);
}

} // namespace kdr

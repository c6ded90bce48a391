// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowActivity.h"

namespace kdr {

std::optional<WindowActivity::Claim> WindowActivity::claim()
{
    // A second claim while one is held gets nothing, so one command runs at a time.
    if (m_busy)
        return std::nullopt;
    m_busy = true;
    emit busyChanged(true);
    return Claim(this);
}

void WindowActivity::release()
{
    m_busy = false;
    emit busyChanged(false);
}

} // namespace kdr

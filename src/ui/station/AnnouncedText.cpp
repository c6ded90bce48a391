// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnnouncedText.h"

#include <QAccessible>

namespace kdr {

void AnnouncedText::announce(const QString &text)
{
    const QString before = QLabel::text();
    // Same text: nothing is set or announced, so a refresh with an unchanged text stays silent.
    if (text == before)
        return;
    setText(text);
    // The whole old text is replaced by the new, from position 0.
    QAccessibleTextUpdateEvent announcement(this, 0, before, text);
    QAccessible::updateAccessibility(&announcement);
}

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace kdr {

// A line of text whose every change a screen reader hears, as it hears the status
// box's: to assistive tools a status bar, named by its accessible name, whose text is
// what it shows; each new text is one change.
class AnnouncedText : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Shows the text, and tells assistive tools when it is new.
    void announce(const QString &text);
};

} // namespace kdr

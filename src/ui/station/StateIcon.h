// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace kdr {

// A station port's state as a shape of its own, drawn at any scale: an open ring
// (waiting), a triangle with "!" (a port problem), two arrows round a circle
// (programming), a tick (programmed), a cross (failed), a square (stopped).
class StateIcon : public QWidget {
    Q_OBJECT
public:
    // The first five in the order of a station's states.
    enum Kind { Waiting, PortProblem, Programming, Programmed, Failed, Stopped };

    explicit StateIcon(QWidget *parent = nullptr);
    void setKind(Kind kind);
    Kind kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind = Waiting;
};

} // namespace kdr

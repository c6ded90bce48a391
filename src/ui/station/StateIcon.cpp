// SPDX-License-Identifier: GPL-3.0-or-later
#include "StateIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace kdr {

StateIcon::StateIcon(QWidget *parent) : QWidget(parent)
{
    // The size is fixed at 48 by 48, so each of the 24 drawing units in paintEvent is 2 pixels and
    // the 2.4-unit pen is about 4.8 pixels wide.
    setFixedSize(48, 48);
}

void StateIcon::setKind(Kind kind)
{
    // Setting the kind it already has schedules no repaint.
    if (kind == m_kind)
        return;
    m_kind = kind;
    update();
}

void StateIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a square of 24 units, in black: it stands on every colour of the tile.
    const qreal unit = std::min(width(), height()) / 24.0;
    painter.scale(unit, unit);
    painter.setPen(QPen(Qt::black, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (m_kind) {
    case Waiting:
        painter.drawEllipse(QRectF(4, 4, 16, 16));
        painter.drawLine(QPointF(12, 12), QPointF(12, 7));
        painter.drawLine(QPointF(12, 12), QPointF(16, 12));
        break;
    case PortProblem: {
        QPainterPath triangle;
        triangle.moveTo(12, 3);
        triangle.lineTo(22, 21);
        triangle.lineTo(2, 21);
        triangle.closeSubpath();
        painter.drawPath(triangle);
        painter.drawLine(QPointF(12, 9), QPointF(12, 15));
        // With the round cap of the 2.4-unit pen, a single point draws as a dot: the dot of the
        // "!" under its stroke.
        painter.drawPoint(QPointF(12, 18.5));
        break;
    }
    case Programming:
        // Angles are in sixteenths of a degree. The arcs run from 30 to 150 and from 210 to 330
        // degrees, so the ring has a gap at the left and one at the right, and a short stroke
        // stands at one end of each gap.
        painter.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 120 * 16);
        painter.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 120 * 16);
        painter.drawLine(QPointF(5.2, 8), QPointF(5.2, 4));
        painter.drawLine(QPointF(18.8, 16), QPointF(18.8, 20));
        break;
    case Programmed:
        painter.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
        break;
    case Failed:
        painter.drawLine(QPointF(5, 5), QPointF(19, 19));
        painter.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case Stopped:
        painter.drawRect(QRectF(6, 6, 12, 12));
        break;
    }
}

} // namespace kdr

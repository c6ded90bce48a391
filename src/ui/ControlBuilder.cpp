// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlBuilder.h"

#include "WindowFonts.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <map>

namespace kdr {

namespace {

// Names, places and styles a control made from its row; a control in the tab order
// is added to `tabOrder` at its place.
void placeControl(const ControlRow &entry, QWidget *widget, std::map<int, QWidget *> &tabOrder)
{
    const ControlKindTraits &kind = traitsOf(entry.kind);
    widget->setObjectName(entry.name);
    if (!kind.placesItself)
        widget->setGeometry(entry.pixelRect());
    widget->setFont(windowFont(entry.font));
    if (kind.heightFollowsText)
        widget->resize(widget->width(), widget->heightForWidth(widget->width()));
    // What a screen reader calls a list or a box is what its tool tip says it is; a
    // button is called by its caption, with the tool tip as its description.
    if (!entry.toolTip.isEmpty()) {
        switch (kind.toolTip) {
        case ToolTipUse::NameAndToolTip:
            widget->setToolTip(entry.toolTip);
            widget->setAccessibleName(entry.toolTip);
            break;
        case ToolTipUse::DescribesCaption:
            widget->setToolTip(entry.toolTip);
            break;
        case ToolTipUse::MadeWithIt:
            break;
        }
    }
    if (entry.tab == kNoTab)
        widget->setFocusPolicy(Qt::NoFocus);
    else
        tabOrder[entry.tab] = widget;
    widget->raise();
}

} // namespace

WindowControls buildWindowControls(QWidget &window)
{
    WindowControls controls;
    std::map<int, QWidget *> tabOrder;
    FontListLoader fonts;
    const std::vector<ControlRow> &table = controlTable();
    std::vector<QWidget *> made(table.size(), nullptr);
    const auto make = [&](size_t row) { made[row] = traitsOf(table[row].kind).make(table[row], &window, controls); };
    for (size_t row = 0; row < table.size(); ++row)
        if (!traitsOf(table[row].kind).laysOutTextWhenMade)
            make(row);

    fonts.waitUntilLoaded();
    window.setFont(windowFont(FontRole::WindowDefault));
    // The program's one window: its dialogs, message boxes and tool tips use its plain
    // face too. (A text box also lays out its first text in the application's font
    // before it takes its own: with the platform's default, a face is loaded that
    // nothing shows.)
    QApplication::setFont(windowFont(FontRole::SansNormal));
    // Placed in the table's order, which is also the order they are stacked in.
    for (size_t row = 0; row < table.size(); ++row) {
        if (!made[row])
            make(row);
        placeControl(table[row], made[row], tabOrder);
    }
    // A screen reader names the boxes with a caption over them as a sighted user reads
    // them; their tool tips stay their descriptions.
    for (const auto &[caption, named] : controls.namingCaptions) {
        const QString &name = named;
        const auto row =
            std::find_if(table.begin(), table.end(), [&name](const ControlRow &e) { return e.name == name; });
        QWidget *box = made.at(size_t(row - table.begin()));
        caption->setBuddy(box);
        box->setAccessibleName(caption->text());
    }

    QWidget *previous = nullptr;
    for (const auto &[tab, widget] : tabOrder) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    return controls;
}

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlFactories.h"

#include "CalloutShapes.h"
#include "DesignationBox.h"
#include "PanelArt.h"
#include "PortChooser.h"
#include "SelectionList.h"
#include "StatusTextBox.h"
#include "StorableTextValidator.h"
#include "WrappingButton.h"

#include "model/SwitchPanelView.h"

#include <QLabel>
#include <QLineEdit>

namespace kdr {

namespace {

// Ignores the row and records nothing in made; the picture is the lowest layer only because its
// row comes first in the table.
QWidget *makePicture(const ControlRow &, QWidget *parent, WindowControls &)
{
    auto *picture = new PanelPicture(parent);
    picture->setAccessibleName(QStringLiteral("PICTURE OF THE SWITCH PANEL"));
    return picture;
}

QWidget *makeCaption(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    // at() throws std::out_of_range when the row's switchIndex is outside 0 … kSwitchCount-1, so
    // only rows of a switch group may use this kind; the caption is stored in the group before
    // markFailed is called on it.
    SwitchGroup &group = made.switches.at(entry.switchIndex);
    group.caption = new QLabel(entry.text, parent);
    group.markFailed(false);
    return group.caption;
}

QLabel *makeWrappingLabel(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    auto *label = new QLabel(entry.text, parent);
    label->setWordWrap(true);
    // Only rows with a labels name are recorded, pairing this label with the name of the control
    // it names; in the table these are the PANEL NAME heading (Text2) and the SERIAL PORT heading
    // (SERIAL_PORT).
    if (!entry.labels.isEmpty())
        made.namingCaptions.emplace_back(label, entry.labels);
    return label;
}

QWidget *makeLabel(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    return makeWrappingLabel(entry, parent, made);
}

QWidget *makeTitle(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    // Blue text, centred at the top of its rectangle; its traits mark its height as following its
    // wrapped text.
    QLabel *title = makeWrappingLabel(entry, parent, made);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    title->setPalette(p);
    return title;
}

QWidget *makeHeading(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    QLabel *heading = makeWrappingLabel(entry, parent, made);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A heading may stand over the dark picture: it has its own background.
    heading->setAutoFillBackground(true);
    return heading;
}

QWidget *makeLine(const ControlRow &entry, QWidget *parent, WindowControls &)
{
    // A horizontal line from the row's top left to its top right in pixels: Line1 (2160, 7200,
    // width 1080 twips) gives pixels (144, 480) to (216, 480); the row's height is not used.
    const QRect r = entry.pixelRect();
    return new CalloutLine(r.topLeft(), QPoint(r.left() + r.width(), r.top()), parent);
}

QWidget *makeShape(const ControlRow &, QWidget *parent, WindowControls &)
{
    return new MarkerShape(parent);
}

template<typename Entries>
SelectionList *makeList(QWidget *parent, const Entries &entries)
{
    auto *list = new SelectionList(parent);
    list->setFrameShape(QFrame::Box);
    list->setLineWidth(1);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each entry is added with its Latin-1 text and its item value, in the order of the given
    // entries.
    for (const ListEntry &item : entries)
        list->addEntry(QString::fromLatin1(item.text), item.itemValue);
    return list;
}

QWidget *makeModuleList(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    return made.switches.at(entry.switchIndex).moduleList = makeList(parent, kModuleList);
}

QWidget *makeChannelList(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    return made.switches.at(entry.switchIndex).channelList = makeList(parent, kChannelList);
}

QWidget *makeDesignationBox(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    auto *box = new DesignationBox(entry.text, parent);
    box->setNamingToolTip(entry.toolTip);
    return made.switches.at(entry.switchIndex).designation = box;
}

QWidget *makeNameBox(const ControlRow &, QWidget *parent, WindowControls &made)
{
    auto *box = new QLineEdit(parent);
    // The validator is parented to the box, so Qt deletes it with the box.
    box->setMaxLength(kPanelNameMaxLength);
    box->setValidator(new StorableTextValidator(box));
    return made.panelName = box;
}

QWidget *makePortChooser(const ControlRow &, QWidget *parent, WindowControls &made)
{
    return made.portChooser = new PortChooser(parent);
}

QWidget *makeStatusBox(const ControlRow &, QWidget *parent, WindowControls &made)
{
    // There from the start, for assistive tools too, and shown when an operation reports.
    auto *box = new StatusTextBox(parent);
    box->hide();
    return made.statusBox = box;
}

QWidget *makeButton(const ControlRow &entry, QWidget *parent, WindowControls &made)
{
    auto *button = new WrappingButton(entry.text, parent);
    // The button does not become the default button when it takes focus.
    button->setAutoDefault(false);
    // Keyed by the row's command: a second row with the same command would replace the first in
    // the map.
    made.commandButtons[entry.command] = button;
    return button;
}

// kTraits holds one entry per enumerator only while PortChooser is the last kind of ControlKind.
constexpr size_t kKindCount = size_t(ControlKind::PortChooser) + 1;

// In the order of ControlKind.
const std::array<ControlKindTraits, kKindCount> kTraits{{
    {makePicture},
    {makeCaption},
    {makeTitle, false, false, true},
    {makeHeading},
    {makeLabel},
    {makeLine, false, true},
    {makeShape},
    {makeModuleList},
    {makeChannelList},
    {makeDesignationBox, true, false, false, ToolTipUse::MadeWithIt},
    {makeNameBox, true},
    {makeStatusBox},
    {makeButton, false, false, false, ToolTipUse::DescribesCaption},
    {makePortChooser, true},
}};

} // namespace

const ControlKindTraits &traitsOf(ControlKind kind)
{
    // Fields not given in kTraits keep their defaults (made before fonts load, placed from the
    // table's rectangle, fixed height, tool tip as name); at() throws std::out_of_range for a
    // value past the array.
    return kTraits.at(size_t(kind));
}

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationSetupDialog.h"

#include "StationWindow.h"

#include "files/FileCommands.h"
#include "files/FileDialogs.h"
#include "link/SerialPorts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kdr {

const QString StationSetupDialog::kTitle = QStringLiteral("PRODUCTION STATION");

namespace {

// A text box with its button beside it, as one row of the form.
QWidget *withButton(QWidget *parent, QLineEdit *box, QPushButton *button)
{
    // The row has no margins of its own, so its text box lines up with the form's other fields.
    // The box takes all the stretch and the button keeps its own width.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 1);
    layout->addWidget(button);
    return row;
}

} // namespace

StationSetupDialog::StationSetupDialog(FileDialogs &dialogs, const Preferences::StationChoice &last, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_file(new QLineEdit(last.file, this)), m_ports(new QListWidget(this)),
      m_otherPort(new QLineEdit(this)), m_record(new QLineEdit(last.record, this))
{
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    // The record follows the file when none was given, or when it is the path recordBeside gives
    // for the last file. For example, "/a/coach.kdc" with "/a/coach.jsonl" follows, so choosing
    // another file moves the record along with it.
    m_recordFollowsFile = last.record.isEmpty() || last.record == StationWindow::recordBeside(last.file);
    for (const SerialPortDescription &port : availableSerialPorts())
        addPort(port.device, port.label(), last.ports.contains(port.device));
    // A port from the last choice that the system no longer lists is still offered, ticked, under
    // its own name, so the last choice is kept.
    for (const QString &port : last.ports)
        if (m_ports->findItems(port, Qt::MatchExactly).isEmpty())
            addPort(port, port, true);

    auto *chooseFile = new QPushButton(QStringLiteral("CHOOSE\u2026"), this);
    auto *chooseRecord = new QPushButton(QStringLiteral("CHOOSE\u2026"), this);
    chooseFile->setAccessibleName(QStringLiteral("CHOOSE THE CONFIGURATION FILE"));
    chooseRecord->setAccessibleName(QStringLiteral("CHOOSE THE RECORD"));
    m_otherPort->setPlaceholderText(QStringLiteral("another port by name, then Enter"));
    auto *form = new QFormLayout;
    // The label's buddy is the field that takes the text, not the row holding it with a button, so
    // the label's mnemonic reaches the text box. That field also gets the caption as its
    // accessible name.
    const auto row = [&](const QString &caption, QWidget *field, QWidget *named) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(named);
        named->setAccessibleName(caption);
        form->addRow(label, field);
    };
    row(QStringLiteral("CONFIGURATION FILE"), withButton(this, m_file, chooseFile), m_file);
    row(QStringLiteral("PORTS"), m_ports, m_ports);
    row(QStringLiteral("OTHER PORT"), m_otherPort, m_otherPort);
    row(QStringLiteral("RECORD"), withButton(this, m_record, chooseRecord), m_record);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // m_start stays null until this line, and updateStart checks it for that reason.
    m_start = buttons->addButton(QStringLiteral("START"), QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(chooseFile, &QPushButton::clicked, this, &StationSetupDialog::chooseFile);
    connect(chooseRecord, &QPushButton::clicked, this, &StationSetupDialog::chooseRecord);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter adds the trimmed name as a ticked port, and a blank name adds nothing. The box is
    // cleared either way. A name already in the list is added again.
    connect(m_otherPort, &QLineEdit::returnPressed, this, [this] {
        if (const QString port = m_otherPort->text().trimmed(); !port.isEmpty())
            addPort(port, port, true);
        m_otherPort->clear();
    });
    // textChanged also fires on setText, so a file chosen through chooseFile moves a following
    // record too.
    connect(m_file, &QLineEdit::textChanged, this, [this](const QString &file) {
        if (m_recordFollowsFile)
            m_record->setText(StationWindow::recordBeside(file));
        updateStart();
    });
    // textEdited fires only on typing, not on setText, so the record set by the file's handler
    // keeps following. chooseRecord stops the following itself.
    connect(m_record, &QLineEdit::textEdited, this, [this] { m_recordFollowsFile = false; });
    connect(m_record, &QLineEdit::textChanged, this, &StationSetupDialog::updateStart);
    connect(m_ports, &QListWidget::itemChanged, this, &StationSetupDialog::updateStart);
    // This runs after the handlers are connected, so it fills a record that was left empty with
    // the path beside the last file.
    if (m_recordFollowsFile && !last.file.isEmpty())
        m_record->setText(StationWindow::recordBeside(last.file));
    updateStart();
}

void StationSetupDialog::addPort(const QString &device, const QString &label, bool ticked)
{
    auto *item = new QListWidgetItem(label, m_ports);
    // The list shows the label, but the device name is kept in UserRole, and that is what choice()
    // returns.
    item->setData(Qt::UserRole, device);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void StationSetupDialog::chooseFile()
{
    // Cancelling gives no name or an empty one, and the field is then left as it was.
    if (const auto chosen = m_dialogs.openFileName(QStringLiteral("CONFIGURATION TO PROGRAM"),
                                                   FileCommands::dialogFilter(FileCommands::kFilter), m_file->text());
        chosen && !chosen->isEmpty())
        m_file->setText(*chosen);
}

void StationSetupDialog::chooseRecord()
{
    if (const auto chosen = m_dialogs.saveFileName(QStringLiteral("PRODUCTION RECORD"),
                                                   QStringLiteral("PRODUCTION RECORDS (*.jsonl)"), m_record->text());
        chosen && !chosen->isEmpty()) {
        m_record->setText(*chosen);
        m_recordFollowsFile = false;
    }
}

Preferences::StationChoice StationSetupDialog::choice() const
{
    // The file and record are trimmed. The ports are the ticked ones, in list order, as device
    // names.
    Preferences::StationChoice chosen{m_file->text().trimmed(), {}, m_record->text().trimmed()};
    for (int i = 0; i < m_ports->count(); ++i)
        if (m_ports->item(i)->checkState() == Qt::Checked)
            chosen.ports << m_ports->item(i)->data(Qt::UserRole).toString();
    return chosen;
}

void StationSetupDialog::updateStart()
{
    const Preferences::StationChoice chosen = choice();
    // START is enabled only when the trimmed file, at least one port and the trimmed record are
    // all present, so a file of spaces alone counts as none.
    if (m_start)
        m_start->setEnabled(!chosen.file.isEmpty() && !chosen.ports.isEmpty() && !chosen.record.isEmpty());
}

} // namespace kdr

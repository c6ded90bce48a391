// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Preferences.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kdr {

class FileDialogs;

// What a production station is to do, asked before it starts: the configuration file
// to program, the ports (every port the system lists, each with its adapter's maker
// and serial number, to tick; others by name) and the record (a .jsonl beside the
// configuration file unless another is chosen). It starts with the last choice.
class StationSetupDialog : public QDialog {
    Q_OBJECT
public:
    static const QString kTitle;

    StationSetupDialog(FileDialogs &dialogs, const Preferences::StationChoice &last, QWidget *parent = nullptr);

    Preferences::StationChoice choice() const;

private:
    void addPort(const QString &device, const QString &label, bool ticked);
    void chooseFile();
    void chooseRecord();
    void updateStart();

    FileDialogs &m_dialogs;
    QLineEdit *m_file;
    QListWidget *m_ports;
    QLineEdit *m_otherPort;
    QLineEdit *m_record;
    QPushButton *m_start = nullptr;
    bool m_recordFollowsFile = true;
};

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/SwitchCodes.h"
#include "operations/PortReport.h"
#include "record/RecordFile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace kdr {

// What each panel operation leaves in a production record: for one run of a command
// (a station, a write on several ports, a verify, a read), an entry that the
// operation began, on the disk before anything is sent that may change the panel,
// and its outcome as the operation ends. Safe to use from the ports' threads.
class RecordKeeper {
public:
    // What every entry of the run shares.
    struct Run {
        QString command;      // "station", "write", "verify" or "read"
        QString file;         // the configuration file, as named, or empty
        QByteArray fileBytes; // its bytes, for their SHA-256
        QString panelName;
        std::optional<std::array<Code, kSwitchCount>> codesSent; // a write's
    };
    // An operation that has begun: what its outcome shares with it.
    struct Begun {
        RecordEntry entry;
        QString problem; // why its entry is not on the disk; then nothing may be sent
    };

    RecordKeeper(const QString &path, Run run);

    QString path() const { return m_file.path(); }
    // Why an entry could not be written now, or nothing (see RecordFile).
    QString problemAppending() const { return m_file.problemAppending(); }

    // The operation at a port begins: its entry, with the adapter the system reports
    // behind the port, once on the disk.
    Begun begin(const QString &port);
    // Its outcome, as shown; empty once it is on the disk, else why not.
    QString end(const Begun &begun, const PortReport &report, const QString &status, int exitStatus);

    // read --output: the file saved, where it was, for the outcomes that follow.
    void setSavedFile(const QString &file, const QByteArray &bytes);

private:
    // The file the entry is about: as named, as a whole path, and its SHA-256.
    void stampFile(RecordEntry &entry) const;

    RecordFile m_file;
    Run m_run;
    QString m_sha256;
};

} // namespace kdr

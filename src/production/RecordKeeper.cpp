// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordKeeper.h"

#include "ProgrammingFile.h"

#include "link/SerialPorts.h"

#include <QFileInfo>

namespace kdr {

// Without a named file the hash stays empty, so entries of a run with no file carry no SHA-256.
RecordKeeper::RecordKeeper(const QString &path, Run run) : m_file(path), m_run(std::move(run))
{
    if (!m_run.file.isEmpty())
        m_sha256 = ProgrammingFile::sha256Of(m_run.fileBytes);
}

void RecordKeeper::setSavedFile(const QString &file, const QByteArray &bytes)
{
    m_run.file = file;
    // Only the hash of the bytes is kept. Outcomes that end after this call name the saved file
    // instead of the one the run began with.
    m_sha256 = ProgrammingFile::sha256Of(bytes);
}

void RecordKeeper::stampFile(RecordEntry &entry) const
{
    entry.file = m_run.file;
    // The whole path is resolved against the current working directory at the moment the entry is
    // stamped.
    entry.filePath = m_run.file.isEmpty() ? QString() : QFileInfo(m_run.file).absoluteFilePath();
    entry.fileSha256 = m_sha256;
}

RecordKeeper::Begun RecordKeeper::begin(const QString &port)
{
    RecordEntry entry = Record::stamped(m_run.command, port);
    entry.begun = true;
    const SerialPortDescription adapter = describedPort(port);
    entry.adapterMaker = adapter.manufacturer;
    entry.adapterSerial = adapter.serialNumber;
    stampFile(entry);
    entry.panelName = m_run.panelName;
    // Only a write run carries the codes it sends. Every other entry keeps codesSent as
    // default-initialised.
    if (m_run.codesSent)
        for (int i = 0; i < kSwitchCount; ++i)
            entry.codesSent[i] = (*m_run.codesSent)[i];
    QString problem = m_file.append(entry);
    return {std::move(entry), std::move(problem)};
}

QString RecordKeeper::end(const Begun &begun, const PortReport &report, const QString &status, int exitStatus)
{
    // Starting from the begun entry keeps its id, host, user, port, adapter and panel name, so the
    // two lines of one operation pair up by id.
    RecordEntry entry = begun.entry;
    entry.begun = false;
    entry.time = QDateTime::currentDateTimeUtc();
    // A reading saved meanwhile is the file of its outcome.
    stampFile(entry);
    entry.codesReadBack = report.result.codesRead;
    entry.status = status;
    entry.exitStatus = exitStatus;
    entry.seconds = report.seconds;
    if (report.result.failedSwitch >= 0)
        entry.failedSwitch = report.result.failedSwitch + 1;
    return m_file.append(entry);
}

} // namespace kdr

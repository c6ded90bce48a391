// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowWireTrace.h"

#include "files/ConfigurationFile.h"
#include "files/FileCommands.h"
#include "files/FileDialogs.h"
#include "files/FileIdentity.h"
#include "model/SystemErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QSysInfo>

namespace kdr {

const QString WindowWireTrace::kTitle = QStringLiteral("SAVE WIRE TRACE");
const QString WindowWireTrace::kFilter = QStringLiteral("WIRE TRACES (*.txt)");
const QString WindowWireTrace::kFirstWords = QStringLiteral("KDR switch panel tool");
const QString WindowWireTrace::kNothingYet =
    QStringLiteral("No panel operation has run yet: there is no wire trace to save.");

// Registers this window's memory to collect the wire trace; copying is deleted so the registered
// object stays this one.
WindowWireTrace::WindowWireTrace(Window window) : m_window(std::move(window))
{
    keepWireTraceIn(&m_memory);
}

WindowWireTrace::~WindowWireTrace()
{
    // Taken off before m_memory is destroyed, so the registration never outlives it.
    forgetWireTraceIn(&m_memory);
}

QString WindowWireTrace::text() const
{
    const QList<WireTraceMemory::Operation> operations = m_memory.operations();
    // An invalid time marks an operation, or a part of one, that has not ended.
    const auto time = [](const QDateTime &t) {
        return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                           : QStringLiteral("(not ended)");
    };
    // The heading gives the version, the system, the port, when it was saved and how many
    // operations follow.
    QString text = kFirstWords + QStringLiteral(" %1, wire trace\n").arg(QStringLiteral(KDR_VERSION));
    text += QStringLiteral("System: %1 (%2, %3)\n")
                .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
    text += QStringLiteral("Port: %1\n").arg(m_window.device());
    text += QStringLiteral("Saved: %1\n").arg(time(QDateTime::currentDateTime()));
    text += QStringLiteral("Operations: %1 (the last %2 are kept)\n")
                .arg(operations.size())
                .arg(WireTraceMemory::kOperations);
    for (const WireTraceMemory::Operation &operation : operations) {
        // An operation on one port names it in its heading; a command over several
        // ports names each over its own lines.
        const QString where = operation.command ? QString() : QStringLiteral(" on ") + operation.ports.value(0).device;
        text += QStringLiteral("\n%1%2, %3 to %4: %5\n")
                    .arg(operation.what, where, time(operation.began), time(operation.ended), operation.outcome);
        for (const WireTraceMemory::PortPart &part : operation.ports) {
            // For a command each port gets its own outcome line before its lines, or "(not ended)"
            // while that port still runs.
            if (operation.command)
                text += QStringLiteral("%1: %2\n")
                            .arg(part.device, part.ended ? part.outcome : QStringLiteral("(not ended)"));
            for (const QString &line : part.lines)
                text += line + u'\n';
        }
        // Integer division: a limit of 65536 bytes, for example, reads as 64 kB.
        if (operation.cut)
            text += QStringLiteral("(more lines were left out: at most %1 kB are kept an operation)\n")
                        .arg(WireTraceMemory::kOperationBytes / 1024);
    }
    return text;
}

void WindowWireTrace::save()
{
    // With nothing recorded the user is told so, instead of getting a file with only a heading.
    if (m_memory.operations().isEmpty()) {
        m_window.dialogs.showMessage(kNothingYet);
        return;
    }
    // The suggested name carries the date and time to the minute, so later traces do not collide
    // with earlier ones.
    const QString name =
        QStringLiteral("wire-trace-%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")));
    const auto chosen = m_window.dialogs.saveFileName(kTitle, kFilter, m_window.files.pathForDialogs(name));
    if (!chosen || chosen->isEmpty())
        return;
    // Only an earlier trace is replaced, never the configuration in use.
    QString problem = problemReplacing(*chosen, {{m_window.file(), QStringLiteral("the configuration file in use")}},
                                       kFirstWords.toUtf8(), QStringLiteral("wire trace"));
    // Each check runs only when the one before found nothing.
    if (problem.isEmpty())
        problem = ConfigurationFile::problemSavingTo(*chosen);
    if (problem.isEmpty()) {
        // QSaveFile replaces the target only on commit, so a failed or short write leaves an
        // earlier file as it was.
        QSaveFile file(*chosen);
        const QByteArray bytes = text().toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            problem = plainSystemError(file.errorString());
    }
    // Whichever step failed, one message names the path in the platform's separators.
    if (!problem.isEmpty())
        m_window.dialogs.showMessage(
            QStringLiteral("Could not save \"%1\": %2.").arg(QDir::toNativeSeparators(*chosen), problem));
}

} // namespace kdr

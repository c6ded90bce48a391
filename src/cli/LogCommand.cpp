// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogCommand.h"

#include "CliReport.h"
#include "ConsoleText.h"

#include "record/RecordFile.h"
#include "record/RecordListing.h"

namespace kdr::cli {

int showRecord(const CliRequest &request)
{
    const RecordContents contents = readRecord(request.file);
    if (!contents.problem.isEmpty()) {
        complain(QStringLiteral("kdr-panel: %1: %2").arg(request.file, contents.problem));
        return kUsage;
    }
    // Every entry that can be read is shown; each line that cannot is named.
    for (const DamagedLine &line : contents.damaged)
        complain(
            QStringLiteral("kdr-panel: %1: line %2 is left out: %3").arg(request.file).arg(line.number).arg(line.why));
    if (contents.entries.isEmpty() && !contents.damaged.isEmpty()) {
        complain(QStringLiteral("kdr-panel: %1: not a production record: no line is a record entry").arg(request.file));
        return kUsage;
    }
    QList<RecordEntry> shown =
        RecordListing::filtered(RecordListing::operations(contents.entries), {request.since, request.ports.value(0)});
    // What a record holds reaches a terminal as any other file's text does; a file or a
    // pipe gets the bytes as they are.
    if (!request.csv || isTerminal(Stream::Out)) {
        for (RecordEntry &entry : shown)
            for (QString *text : {&entry.host, &entry.user, &entry.version, &entry.port, &entry.command,
                                  &entry.adapterMaker, &entry.adapterSerial, &entry.panelName, &entry.status,
                                  &entry.file, &entry.filePath, &entry.fileSha256})
                *text = terminalSafePath(*text);
    }
    const QByteArray text = request.csv ? RecordListing::csv(shown) : RecordListing::table(shown).toUtf8();
    if (!writeText(Stream::Out, text)) {
        complain(QStringLiteral("kdr-panel: standard output: could not write: %1").arg(lastWriteError()));
        return kOutputFailed;
    }
    return kSucceeded;
}

} // namespace kdr::cli

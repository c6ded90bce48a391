// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogCommand.h"

#include "ConsoleText.h"

#include "CliReport.h"
#include "record/RecordFile.h"
#include "record/RecordListing.h"

namespace kdr::cli {

int showRecord(const CliRequest &request)
{
    const RecordContents contents = readRecord(request.file);
    if (!contents.problem.isEmpty()) {
        writeText(Stream::Err,
                  terminalSafePath(QStringLiteral("kdr-panel: %1: %2\n").arg(request.file, contents.problem)).toUtf8());
        return kUsage;
    }
    QList<RecordEntry> shown = RecordListing::filtered(contents.entries, {request.since, request.ports.value(0)});
    if (!request.csv) {
        // What a record holds reaches the terminal as any other file's text does.
        for (RecordEntry &entry : shown)
            for (QString *text : {&entry.port, &entry.command, &entry.panelName, &entry.status, &entry.file})
                *text = terminalSafePath(*text);
    }
    const QByteArray text = request.csv ? RecordListing::csv(shown) : RecordListing::table(shown).toUtf8();
    if (!writeText(Stream::Out, text)) {
        writeText(Stream::Err,
                  QStringLiteral("kdr-panel: standard output: could not write: %1\n").arg(lastWriteError()).toUtf8());
        return kOutputFailed;
    }
    if (contents.tornLastLine)
        writeText(Stream::Err, terminalSafePath(QStringLiteral("kdr-panel: %1: the last line was cut short and is left "
                                                               "out\n")
                                                    .arg(request.file))
                                   .toUtf8());
    return kSucceeded;
}

} // namespace kdr::cli

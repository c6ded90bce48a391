// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetCommands.h"

#include "ConsoleText.h"

#include "CliReport.h"

namespace kdr::cli {

int makeSheet(const QString &path, const SheetContent &content)
{
    const QString problem = ConfigurationSheet::save(path, content);
    if (problem.isEmpty())
        return kSucceeded;
    writeText(
        Stream::Err,
        (terminalSafePath(QStringLiteral("kdr-panel: %1: could not save the sheet: %2").arg(path, problem)) + u'\n')
            .toUtf8());
    return kOutputFailed;
}

} // namespace kdr::cli

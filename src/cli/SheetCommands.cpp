// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetCommands.h"

#include "ConsoleText.h"

#include "CliReport.h"

namespace kdr::cli {

// Only an empty text from ConfigurationSheet::problemMaking counts as yes; any other text is told
// on standard error, naming the program and the path, before false is returned.
bool sheetCanBeMade(const QString &path, const ConfigurationSheet::KeptFiles &kept)
{
    const QString problem = ConfigurationSheet::problemMaking(path, kept);
    if (!problem.isEmpty())
        complain(QStringLiteral("kdr-panel: %1: cannot make the sheet there: %2").arg(path, problem));
    return problem.isEmpty();
}

int makeSheet(const QString &path, const SheetContent &content, const ConfigurationSheet::KeptFiles &kept)
{
    const QString problem = ConfigurationSheet::save(path, content, kept);
    if (problem.isEmpty())
        return kSucceeded;
    // A failed save is told with the path and its reason, and ends as kOutputFailed.
    complain(QStringLiteral("kdr-panel: %1: could not save the sheet: %2").arg(path, problem));
    return kOutputFailed;
}

} // namespace kdr::cli

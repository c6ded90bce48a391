// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/ConfigurationSheet.h"

#include <QString>

namespace kdr::cli {

// kdr-panel's configuration sheets (sheet, read --sheet).

// Whether the sheet may be made at `path`: false, said, when not (status 2).
bool sheetCanBeMade(const QString &path, const ConfigurationSheet::KeptFiles &kept);
// Makes the sheet; the exit status (6, said, when it could not be written).
int makeSheet(const QString &path, const SheetContent &content, const ConfigurationSheet::KeptFiles &kept);

} // namespace kdr::cli

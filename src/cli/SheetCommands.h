// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/ConfigurationSheet.h"

#include <QString>

namespace kdr::cli {

// kdr-panel's configuration sheets (sheet, read --sheet): makes the sheet; the exit
// status (6, said, when it could not be written).
int makeSheet(const QString &path, const SheetContent &content);

} // namespace kdr::cli

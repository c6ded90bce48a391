// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliRequest.h"

namespace kdr::cli {

// kdr-panel log: the record as a table or as CSV; the exit status.
int showRecord(const CliRequest &request);

} // namespace kdr::cli

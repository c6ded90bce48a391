// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SwitchCodes.h"

#include <QJsonArray>

#include <array>
#include <optional>

namespace kdr {

// The ten switches' codes as kdr-panel's JSON and the production record write them:
// an array of ten, each a whole number, or null for a switch not read.
using SwitchCodeList = std::array<std::optional<Code>, kSwitchCount>;

QJsonArray codesJson(const SwitchCodeList &codes);

// The codes such an array holds; nothing when it is not ten whole numbers (or nulls)
// that a code can hold.
std::optional<SwitchCodeList> codesFromJson(const QJsonValue &value);

} // namespace kdr

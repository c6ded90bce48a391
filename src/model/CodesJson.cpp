// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodesJson.h"

#include <cmath>
#include <limits>

namespace kdr {

QJsonArray codesJson(const SwitchCodeList &codes)
{
    QJsonArray array;
    for (const auto &code : codes)
        array << (code ? QJsonValue(int(*code)) : QJsonValue(QJsonValue::Null));
    return array;
}

std::optional<SwitchCodeList> codesFromJson(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != kSwitchCount)
        return std::nullopt;
    SwitchCodeList codes;
    for (int i = 0; i < kSwitchCount; ++i) {
        if (array[i].isNull())
            continue;
        // A number that is no whole one, or one a code cannot hold, would come back as
        // another code: not what was written.
        const double number = array[i].toDouble(std::nan(""));
        if (!array[i].isDouble() || number != std::floor(number) || number < std::numeric_limits<Code>::min() ||
            number > std::numeric_limits<Code>::max())
            return std::nullopt;
        codes[i] = Code(number);
    }
    return codes;
}

} // namespace kdr

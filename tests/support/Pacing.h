// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// Pacing checked as behaviour, on a machine busy with other work: never short (every
// gap at least `least`, as the panel needs), one tick and not two (the middle gap
// within `most`, as a wait that missed its tick would double every one), and no gap
// so long (`never`) that the machine's load alone would not explain it. Empty when
// the gaps keep to it, else what broke it.
inline QString pacingProblem(const QList<qint64> &gaps, qint64 least, qint64 most = 130, qint64 never = 500)
{
    if (gaps.isEmpty())
        return QStringLiteral("no gaps");
    QList<qint64> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const qint64 middle = sorted[sorted.size() / 2];
    if (sorted.first() >= least && middle <= most && sorted.last() <= never)
        return {};
    QStringList shown;
    for (qint64 gap : gaps)
        shown << QString::number(gap);
    return QStringLiteral("gaps %1 ms: each at least %2, the middle one at most %3, none over %4")
        .arg(shown.join(QLatin1Char(' ')))
        .arg(least)
        .arg(most)
        .arg(never);
}

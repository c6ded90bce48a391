// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace kdr {

// Whether two names lead to the same file, whatever links, "..", or (on Windows) the
// letters' case make of them; a name of a file that does not exist yet is compared
// as the path it would be made at.
bool sameFile(const QString &a, const QString &b);

// A file that a command makes for a person (a configuration sheet, a wire trace)
// replaces only an earlier file of its kind, never the configuration it was made of:
// why it must not be written at `path`, or nothing. `kept` are the files it must never
// be, each with what to call it ("the configuration file"); an existing file must
// begin with `kindStart` (what every file of its kind begins with), unless it is empty.
QString problemReplacing(const QString &path, const QList<std::pair<QString, QString>> &kept,
                         const QByteArray &kindStart, const QString &kindName);

} // namespace kdr

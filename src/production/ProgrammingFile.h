// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/KdcFormat.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace kdr {

// A configuration file read to be programmed into panels: what a window would write
// after opening it (the file applied to the lists, the codes collected from them).
struct ProgrammingFile {
    QString path;
    std::optional<KdcConfiguration> configuration;
    QByteArray bytes;                       // as read, for their SHA-256
    std::array<Code, kSwitchCount> codes{}; // what a write sends and a verify expects
    QString problem;                        // why it cannot be programmed, in plain words

    bool usable() const { return problem.isEmpty(); }
    // The panel name as the name box takes it.
    QString panelName() const;
    // The SHA-256 of its bytes, in hex.
    QString sha256() const { return sha256Of(bytes); }
    // The SHA-256 of a file's bytes, in hex, as the record keeps it.
    static QString sha256Of(const QByteArray &bytes);

    // Reads and checks the file: unreadable, no configuration, or a switch with a
    // module but no channel ("SW4 has a module but no channel") is a problem.
    static ProgrammingFile load(const QString &path);
};

} // namespace kdr

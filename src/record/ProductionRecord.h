// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CodesJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kdr {

// One panel operation as the production record keeps it: which panel got which file,
// from where, and how it ended. The record is a file of such entries, one JSON object
// a line (JSON Lines). An operation that may change a panel leaves two: one that it
// began, on the disk before anything is sent that changes the panel, and its outcome,
// both under the operation's id.
struct RecordEntry {
    QDateTime time;     // UTC, to the millisecond
    QString id;         // the operation's, shared by its two entries
    bool begun = false; // the operation began; its outcome is another entry
    QString host;
    QString user;
    QString version;       // the tool's
    QString command;       // "station", "write", "verify" or "read"
    QString port;          // as named
    QString adapterMaker;  // where the system reports them
    QString adapterSerial; //
    QString file;          // the configuration file as named, where there is one
    QString filePath;      // the same as a whole path
    QString fileSha256;    // of its bytes, in hex
    QString panelName;
    SwitchCodeList codesSent{};      // a write's
    SwitchCodeList codesReadBack{};  // as the panel gave them
    QString status;                  // the status text (an outcome's)
    int exitStatus = 0;              // an outcome's
    double seconds = 0;              // an outcome's
    std::optional<int> failedSwitch; // 1 … 10 where the operation stopped at a switch

    bool succeeded() const { return !begun && exitStatus == 0; }
};

namespace Record {

// The longest line a record holds: an entry takes under a kilobyte, with the longest
// file names a system allows under 16 KiB; anything longer is no entry.
constexpr qsizetype kLongestLine = qsizetype(64) * 1024;

// The entry as one line of the record, ended by a line feed, in UTF-8.
QByteArray line(const RecordEntry &entry);

// The entry a line holds (without its line end), or nothing when it is no entry;
// then `why`, if given, says why in plain words.
std::optional<RecordEntry> parse(const QByteArray &line, QString *why = nullptr);

// What a record entry says of the computer and the user, now, and a new id.
RecordEntry stamped(const QString &command, const QString &port);

} // namespace Record

} // namespace kdr

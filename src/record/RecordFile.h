// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProductionRecord.h"

#include <QList>
#include <QString>

#include <mutex>

namespace kdr {

// A production record on disk. Each entry is appended as one whole line in one write,
// under a lock that every program appending to the file takes, starting on a line of
// its own even after a line that a power cut left unfinished, and flushed to the disk
// before append() returns: whatever happens to the program afterwards (kill -9, a
// power cut) leaves every earlier entry whole and readable. The file is opened by its
// name for every entry, so that a folder that went away is noticed, not written into
// a file nobody can find. Safe to share between threads.
class RecordFile {
public:
    // Below this much free space no operation starts: the entries of a few operations.
    static constexpr qint64 kLeastFreeSpace = qint64(16) * 1024;

    explicit RecordFile(QString path) : m_path(std::move(path)) {}

    QString path() const { return m_path; }

    // Why an entry could not be appended now, or nothing: the folder gone, no
    // permission, something there that is not a regular file, less than
    // kLeastFreeSpace free. Creates the file when it is missing.
    QString problemAppending() const;

    // Empty on success, else why not all of it reached the disk.
    QString append(const RecordEntry &entry);

private:
    QString m_path;
    mutable std::mutex m_mutex; // the ports of one program append one at a time
};

// A line of a record that holds no entry, and why.
struct DamagedLine {
    qsizetype number = 0; // from 1
    QString why;
};

// A record read back: every entry a line holds, and every line that holds none (cut
// short by a power cut, zero bytes, no entry, too long). Read in bounded memory.
struct RecordContents {
    QList<RecordEntry> entries;
    QList<DamagedLine> damaged;
    QString problem; // why the file could not be read at all
};

RecordContents readRecord(const QString &path);

} // namespace kdr

// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordFile.h"

#include "model/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kdr {

namespace {

// Appends the bytes in one write, under the lock every appender takes, on a line of
// their own, and flushes them to the disk; empty on success.
QString appendWhole(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    // Append access without write access: every write goes to the file's end in one
    // step. Read access so that the handle may take a lock and see the last byte.
    const HANDLE file = ::CreateFileW(
        reinterpret_cast<const wchar_t *>(path.utf16()), FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return plainWindowsError(::GetLastError());
    // Writers take turns on a byte far past any record's end: not every file system
    // keeps two handles' appends apart (Wine's does not), a lock is kept everywhere.
    // Without locks, the append alone.
    OVERLAPPED turn{};
    turn.OffsetHigh = 0x7fffffff;
    const bool locked = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn);
    QByteArray line = bytes;
    LARGE_INTEGER size{};
    if (!line.isEmpty() && ::GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        char last = '\n';
        OVERLAPPED at{};
        at.Offset = DWORD(size.QuadPart - 1);
        at.OffsetHigh = DWORD((size.QuadPart - 1) >> 32);
        DWORD read = 0;
        if (::ReadFile(file, &last, 1, &read, &at) && read == 1 && last != '\n')
            line.prepend('\n');
    }
    DWORD written = 0;
    const bool whole =
        ::WriteFile(file, line.constData(), DWORD(line.size()), &written, nullptr) && written == DWORD(line.size());
    const DWORD failure = whole ? 0 : ::GetLastError();
    const bool flushed = whole && ::FlushFileBuffers(file);
    const DWORD flushFailure = flushed ? 0 : ::GetLastError();
    if (locked)
        ::UnlockFileEx(file, 0, 1, 0, &turn);
    ::CloseHandle(file);
    if (!whole)
        return plainWindowsError(failure);
    return flushed ? QString() : plainWindowsError(flushFailure);
#else
    const bool existed = QFileInfo::exists(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return plainSystemError(errno);
    // Programs appending to the same file take turns; the lock goes with the descriptor.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    QByteArray line = bytes;
    struct stat status {};
    char last = '\n';
    if (!line.isEmpty() && ::fstat(fd, &status) == 0 && status.st_size > 0 &&
        ::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n')
        line.prepend('\n');
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    const int failure = written < 0 ? errno : ENOSPC;
    const bool whole = written == ssize_t(line.size());
    const bool synced = whole && ::fsync(fd) == 0;
    const int syncFailure = errno;
    ::close(fd);
    if (!whole)
        return plainSystemError(failure);
    if (!synced)
        return plainSystemError(syncFailure);
    // A new file's name is on the disk only once its folder is.
    if (!existed) {
        const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return {};
#endif
}

// Why a line holds no entry, before its text is looked at.
QString damage(const QByteArray &line, bool ended)
{
    if (!ended)
        return QStringLiteral("it is cut short (the program or the computer stopped while writing it)");
    if (std::all_of(line.begin(), line.end(), [](char c) { return c == '\0'; }))
        return QStringLiteral("it holds only zero bytes (what a power cut may leave)");
    return {};
}

} // namespace

QString RecordFile::problemAppending() const
{
    const std::lock_guard lock(m_mutex);
    const QFileInfo file(m_path);
    if (file.exists() && !file.isFile())
        return file.isDir() ? plainSystemError(EISDIR) : QStringLiteral("it is not a regular file");
    if (QString problem = appendWhole(m_path, {}); !problem.isEmpty())
        return problem;
    const QStorageInfo disk(file.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < kLeastFreeSpace)
        return QStringLiteral("less than %1 KiB free on %2").arg(kLeastFreeSpace / 1024).arg(disk.rootPath());
    return {};
}

QString RecordFile::append(const RecordEntry &entry)
{
    const std::lock_guard lock(m_mutex);
    return appendWhole(m_path, Record::line(entry));
}

RecordContents readRecord(const QString &path)
{
    RecordContents contents;
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        contents.problem =
            QFileInfo::exists(path) ? QStringLiteral("it is not a regular file") : plainSystemError(ENOENT);
        return contents;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        contents.problem = plainSystemError(file.errorString());
        return contents;
    }
    // A line at a time, none kept longer than an entry can be: a record of any size,
    // or with a line of any length, is read in the same little memory.
    QByteArray line;
    qsizetype number = 1;
    bool tooLong = false;
    const auto take = [&](bool ended) {
        QString why;
        if (tooLong) {
            why = QStringLiteral("it is longer than %1 KiB").arg(Record::kLongestLine / 1024);
        } else if (!line.trimmed().isEmpty()) { // a blank line holds nothing to lose
            why = damage(line, ended);
            if (why.isEmpty())
                if (auto entry = Record::parse(line, &why))
                    contents.entries << *entry;
        }
        if (!why.isEmpty())
            contents.damaged << DamagedLine{number, why};
        line.clear();
        tooLong = false;
        ++number;
    };
    QByteArray chunk(qsizetype(64) * 1024, Qt::Uninitialized);
    for (qint64 got; (got = file.read(chunk.data(), chunk.size())) > 0;) {
        const QByteArrayView read(chunk.constData(), qsizetype(got)); // no further than this read came
        qsizetype from = 0;
        while (from < read.size()) {
            const qsizetype end = read.indexOf('\n', from);
            const qsizetype to = end < 0 ? read.size() : end;
            if (!tooLong) {
                line.append(read.sliced(from, to - from));
                if (line.size() > Record::kLongestLine) {
                    tooLong = true;
                    line.clear();
                }
            }
            from = to + 1;
            if (to < read.size())
                take(true);
        }
    }
    if (!line.isEmpty() || tooLong)
        take(false);
    return contents;
}

} // namespace kdr

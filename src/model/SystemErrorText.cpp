// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemErrorText.h"

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kdr {

namespace {

// Each row maps one system error number to a technician's wording, and several numbers may share a
// wording.
struct KnownError {
    int code;
    const char *plain;
};

// The system's own error texts turned into words a technician understands.
const KnownError kKnownErrors[] = {
    {ENOSPC, "the disk is full"},
#ifdef EDQUOT
    {EDQUOT, "the disk quota is used up"},
#endif
    {EACCES, "permission denied"},
    {EPERM, "permission denied"},
    {EROFS, "the disk is read-only"},
    {ENOENT, "the file or its folder does not exist"},
    {ENOTDIR, "the folder does not exist"},
    {EISDIR, "it is a folder"},
    {EFBIG, "the file would pass the size limit set for this program"},
    {ENAMETOOLONG, "the name is too long"},
    {EIO, "the disk reported an error"},
};

} // namespace

// The code is looked up in the table of known errors first, and a code not in the table falls back
// to the C library's own message for it.
QString plainSystemError(int code)
{
    for (const KnownError &known : kKnownErrors)
        if (known.code == code)
            return QString::fromLatin1(known.plain);
    // std::strerror gives its text in the local encoding, which is why fromLocal8Bit is used here.
    return QString::fromLocal8Bit(std::strerror(code));
}

// Qt reports a failed file operation by the system's error text; find which error it was.
QString plainSystemError(const QString &systemText)
{
    // Each known error's strerror text is built and looked for inside Qt's message, ignoring case.
    // The first row that matches wins, so the order of the table decides between overlapping
    // texts.
    for (const KnownError &known : kKnownErrors)
        if (systemText.contains(QString::fromLocal8Bit(std::strerror(known.code)), Qt::CaseInsensitive))
            return QString::fromLatin1(known.plain);
    // A text that names none of the known errors is passed on as it is; only an empty text is
    // given a reason of its own.
    return systemText.isEmpty() ? QStringLiteral("the system gave no reason") : systemText;
}

// On Windows the code is looked up in a local table first and then in the system's message text;
// on other systems only the number is returned.
QString plainWindowsError(unsigned long code)
{
#ifdef Q_OS_WIN
    struct KnownWindowsError {
        DWORD code;
        const char *plain;
    };
    // Each as a technician can act on it: an editor that holds the file is not a
    // missing file, nor is a write-protected stick.
    static const KnownWindowsError known[] = {
        {ERROR_FILE_NOT_FOUND, "the file or its folder does not exist"},
        {ERROR_PATH_NOT_FOUND, "the file or its folder does not exist"},
        {ERROR_ACCESS_DENIED, "permission denied"},
        {ERROR_SHARING_VIOLATION, "another program has the file open"},
        {ERROR_LOCK_VIOLATION, "another program has the file open"},
        {ERROR_WRITE_PROTECT, "the disk is read-only"},
        {ERROR_INVALID_NAME, "the name is not valid"},
        {ERROR_FILENAME_EXCED_RANGE, "the name is too long"},
        {ERROR_DISK_FULL, "the disk is full"},
        {ERROR_HANDLE_DISK_FULL, "the disk is full"},
        {ERROR_NOT_READY, "the disk is not ready"},
        {ERROR_DEV_NOT_EXIST, "the disk is gone"},
        {ERROR_BAD_NETPATH, "the network folder cannot be reached"},
        {ERROR_NETNAME_DELETED, "the network folder cannot be reached"},
    };
    for (const KnownWindowsError &error : known)
        if (error.code == code)
            return QString::fromLatin1(error.plain);
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes FormatMessageW allocate the buffer and store its
    // address in text, which is why &text is cast. That buffer must be released with LocalFree.
    wchar_t *text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, DWORD(code), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // A length of zero means the system has no message for the code; trimming drops the trailing
    // line break that system messages carry.
    QString plain = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    ::LocalFree(text);
    // An empty result, from no message or from whitespace only, falls back to the bare number.
    return plain.isEmpty() ? QStringLiteral("Windows error %1").arg(code) : plain;
#else
    // On other systems only the number is reported, with no lookup.
    return QStringLiteral("system error %1").arg(code);
#endif
}

} // namespace kdr

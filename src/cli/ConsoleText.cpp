// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kdr::cli {

namespace {

#ifdef Q_OS_WIN
// A console takes wide text; the bytes of a file or pipe are for whoever reads them.
bool writeToConsole(Stream stream, const QByteArray &utf8, bool &written)
{
    // GetConsoleMode fails for a file or a pipe. The function then returns false, and writeText
    // falls back to writing the raw UTF-8 bytes.
    HANDLE handle = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode))
        return false;
    // Flushes what stdio still holds first, so that earlier fwrite output appears before this wide
    // text and the order is kept.
    std::fflush(stream == Stream::Out ? stdout : stderr);
    const QString text = QString::fromUtf8(utf8);
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    // left counts UTF-16 units. The loop stops on a failed call or on a call that writes nothing,
    // so it cannot spin without making progress.
    qsizetype left = text.size();
    written = true;
    while (left > 0 && written) {
        DWORD done = 0;
        // Consoles take a limited piece at a time.
        const DWORD piece = DWORD(std::min<qsizetype>(left, 8192));
        written = ::WriteConsoleW(handle, wide, piece, &done, nullptr) && done > 0;
        wide += done;
        left -= qsizetype(done);
    }
    // The function returns true because the console handled the text. The outcome is in written,
    // and EIO gives lastWriteError a reason to show.
    if (!written)
        errno = EIO;
    return true;
}
#endif

} // namespace

bool writeText(Stream stream, const QByteArray &utf8)
{
#ifdef Q_OS_WIN
    if (bool written = false; writeToConsole(stream, utf8, written))
        return written;
#endif
    FILE *file = stream == Stream::Out ? stdout : stderr;
    // Clears errno so that a stale value is not reported as the reason for this write.
    errno = 0;
    const bool written = std::fwrite(utf8.constData(), 1, size_t(utf8.size()), file) == size_t(utf8.size());
    // Buffered bytes may fail only when flushed, so fflush runs before the other checks are
    // trusted.
    return std::fflush(file) == 0 && written && !std::ferror(file);
}

bool isTerminal(Stream stream)
{
#ifdef Q_OS_WIN
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE), &mode);
#else
    return ::isatty(stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO) == 1;
#endif
}

void complain(const QString &line)
{
    writeText(Stream::Err, (terminalSafePath(line) + QLatin1Char('\n')).toUtf8());
}

namespace {

bool invisible(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate;
}

QString escaped(const QString &text, bool keepBackslash)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Characters beyond the first plane (tag characters among them) come in two halves.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            if (invisible(c))
                safe += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
            else
                safe += text.mid(i, 2);
            ++i;
        } else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || (u == '\\' && !keepBackslash)) {
            safe += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        } else if (invisible(u)) {
            safe += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            safe += QChar(u);
        }
    }
    return safe;
}

} // namespace

QString terminalSafe(const QString &text)
{
    return escaped(text, false);
}

QString terminalSafePath(const QString &text)
{
#ifdef Q_OS_WIN
    return escaped(text, true);
#else
    return escaped(text, false);
#endif
}

QString lastWriteError()
{
    // An errno of 0 means no call has given a reason, so a fixed phrase is used in its place.
    return errno ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("the system gave no reason");
}

} // namespace kdr::cli

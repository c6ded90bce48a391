// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kdr {

namespace {

// canonicalFilePath resolves links and ".." but is empty for a file that does not exist; the
// cleaned absolute path stands in for such a file.
QString pathOf(const QString &name)
{
    const QFileInfo file(name);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

} // namespace

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // Two names of one file (a hard link) are the same device and node.
    struct stat first {
    }, second{};
    // Device and node are compared only when both names exist; otherwise the comparison falls back
    // to the paths.
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return pathOf(a) == pathOf(b);
#else
    // Windows compares paths without regard to the letters' case.
    return pathOf(a).compare(pathOf(b), Qt::CaseInsensitive) == 0;
#endif
}

QString problemReplacing(const QString &path, const QList<std::pair<QString, QString>> &kept,
                         const QByteArray &kindStart, const QString &kindName)
{
    // The kept files are checked first, so even an empty configuration file is refused.
    for (const auto &[file, what] : kept)
        if (sameFile(path, file))
            return QStringLiteral("it is %1").arg(what);
    QFile existing(path);
    // A path with no regular file, or an empty one, may be replaced. Any other file must open and
    // begin with kindStart.
    if (!QFileInfo(path).isFile() || existing.size() == 0)
        return {};
    if (!existing.open(QIODevice::ReadOnly) || existing.read(kindStart.size()) != kindStart)
        return QStringLiteral("it is no %1, and only an earlier %1 is replaced").arg(kindName);
    return {};
}

} // namespace kdr

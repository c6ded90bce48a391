// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgrammingFile.h"

#include "files/ConfigurationFile.h"
#include "model/HeadlessPanelView.h"

#include <QCryptographicHash>

namespace kdr {

QString ProgrammingFile::panelName() const
{
    // Empty when the file could not be read.
    return configuration ? ConfigurationFile::openedPanelName(*configuration) : QString();
}

QString ProgrammingFile::sha256Of(const QByteArray &bytes)
{
    // Lowercase hex, 64 characters long.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

ProgrammingFile ProgrammingFile::load(const QString &path)
{
    ProgrammingFile file;
    file.path = path;
    ConfigurationFile::Loaded loaded = ConfigurationFile::load(path);
    if (!loaded.configuration) {
        // On a read failure `configuration` stays empty, and `codes` stay all zero.
        file.problem = QStringLiteral("could not read: ") + loaded.problem;
        return file;
    }
    file.configuration = std::move(loaded.configuration);
    file.bytes = std::move(loaded.bytes);
    // The file is applied to a state and headless view used only here, just as a window would do
    // on opening it, so the codes match what that window would write.
    WorkingState state;
    HeadlessPanelView view(state);
    ConfigurationFile::apply(*file.configuration, state, view);
    if (const auto incomplete = collectCodesForWriting(state, view)) {
        // The returned index counts from 0, so 3 becomes "SW4". No codes are copied from an
        // incomplete file.
        file.problem = QStringLiteral("SW%1 has a module but no channel").arg(*incomplete + 1);
        return file;
    }
    for (int i = 0; i < kSwitchCount; ++i)
        file.codes[i] = state.sw[i].w;
    return file;
}

} // namespace kdr

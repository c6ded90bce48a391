// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCommands.h"

#include "ConfigurationFile.h"
#include "FileDialogs.h"
#include "KdcFormat.h"

#include "model/StatusBox.h"
#include "model/StatusTexts.h"

#include <QDir>
#include <QFileInfo>

namespace kdr {

namespace {

// Native separators make the message box show the path the way the platform writes it.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

const QString FileCommands::kFilter = QStringLiteral("KALDORAN CONFIGURATION FILES (*.kdc)|*.kdc");
const QString FileCommands::kSaveTitle = QStringLiteral("WRITE CONFIGURATION FILE");
const QString FileCommands::kOpenTitle = QStringLiteral("READ CONFIGURATION FILE");
const QString FileCommands::kNameMissing = QStringLiteral("Name must be entered in PANEL NAME field");

FileCommands::FileCommands(WorkingState &state, SwitchPanelView &view, StatusBox &status, FileDialogs &dialogs)
    : m_state(state), m_view(view), m_status(status), m_dialogs(dialogs)
{
}

// "KALDORAN CONFIGURATION FILES (*.kdc)|*.kdc" already has parentheses, so only its description is
// returned. "Texts|*.txt" becomes "Texts (*.txt)", and a filter without a bar is returned
// unchanged.
QString FileCommands::dialogFilter(const QString &filter)
{
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    QString description = filter.left(bar);
    const QString pattern = filter.mid(bar + 1);
    // Qt takes the patterns from the parentheses of the description.
    if (description.contains(QLatin1Char('(')))
        return description;
    return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

QString FileCommands::pathForDialogs(const QString &name) const
{
    // The last file's folder wins over the start folder; when both are empty, the bare name is
    // returned.
    const QString folder = m_lastFile.isEmpty() ? m_startFolder : QFileInfo(m_lastFile).absolutePath();
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

// The status box is hidden first so that an earlier red status does not linger. Only an error_flag
// of 1 counts as incomplete, and a missing switch index is passed on as -1.
bool FileCommands::codesComplete()
{
    m_status.hideStatus();
    const std::optional<int> incomplete = collectCodesForWriting(m_state, m_view);
    if (m_state.error_flag != 1)
        return true;
    m_view.showFailedSwitch(incomplete.value_or(-1));
    m_status.showStatus();
    m_status.setStatusColour(StatusColour::Red);
    m_status.setStatusText(StatusTexts::kIncomplete);
    return false;
}

FileCommands::Done FileCommands::save()
{
    // The codes are checked first, then the name, then the dialog, then formatting, then writing.
    // m_lastFile changes only after a save succeeds.
    if (!codesComplete())
        return {};
    if (m_view.panelNameText().isEmpty()) {
        m_dialogs.showMessage(kNameMissing);
        return {};
    }

    const auto chosen = m_dialogs.saveFileName(kSaveTitle, dialogFilter(kFilter),
                                               pathForDialogs(ConfigurationFile::fileNameFor(m_view.panelNameText())));
    if (!chosen || chosen->isEmpty())
        return {};

    const auto line = Kdc::format(ConfigurationFile::configurationOf(m_state, m_view));
    // format() gives nothing when a text cannot be encoded; this is told like any other save
    // failure.
    const QString problem = line ? ConfigurationFile::save(*chosen, *line)
                                 : QStringLiteral("a text holds a character the file cannot store");
    if (!problem.isEmpty()) {
        m_dialogs.showMessage(QStringLiteral("Could not save \"%1\": %2.").arg(shown(*chosen), problem));
        return {};
    }
    m_lastFile = *chosen;
    return {*chosen};
}

FileCommands::Done FileCommands::open()
{
    m_status.hideStatus();
    // Unlike a save, an open presets the last file itself, not just its folder.
    const QString preset = m_lastFile.isEmpty() ? m_startFolder : m_lastFile;
    const auto chosen = m_dialogs.openFileName(kOpenTitle, dialogFilter(kFilter), preset);
    if (!chosen || chosen->isEmpty())
        return {};
    return openFile(*chosen);
}

FileCommands::Done FileCommands::openFile(const QString &path)
{
    m_status.hideStatus();
    // The whole file is read and checked before anything of it is applied.
    const ConfigurationFile::Loaded loaded = ConfigurationFile::load(path);
    if (!loaded.configuration) {
        m_dialogs.showMessage(QStringLiteral("Could not open \"%1\": %2.").arg(shown(path), loaded.problem));
        return {};
    }
    ConfigurationFile::apply(*loaded.configuration, m_state, m_view);
    m_lastFile = path;
    // nameCut is true when openedPanelName shortened the file's name; for example, a 15-character
    // name is cut to 12.
    return {path, ConfigurationFile::openedPanelName(*loaded.configuration) != loaded.configuration->panel};
}

} // namespace kdr

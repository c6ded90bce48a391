// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetExport.h"

#include "files/ConfigurationFile.h"
#include "files/FileCommands.h"
#include "files/FileDialogs.h"
#include "model/SwitchPanelView.h"
#include "model/WorkingState.h"
#include "sheet/ConfigurationSheet.h"

#include <QDir>

namespace kdr {

// Shown as the save dialog's title; the filter below limits the dialog to PDF files.
const QString SheetExport::kTitle = QStringLiteral("SAVE CONFIGURATION SHEET");
const QString SheetExport::kFilter = QStringLiteral("CONFIGURATION SHEETS (*.pdf)");

void SheetExport::save()
{
    // Returns at once when FileCommands reports a switch's code incomplete: no sheet is made then.
    if (!m_window.files.codesComplete())
        return;
    std::array<Code, kSwitchCount> codes{};
    std::array<QString, kSwitchCount> designations;
    // Codes come from the working state and designations from the view, index for index, so the
    // sheet shows what the window holds now.
    for (int i = 0; i < kSwitchCount; ++i) {
        codes[i] = m_window.state.sw[i].w;
        designations[i] = m_window.view.designationText(i);
    }
    const SheetContent content =
        ConfigurationSheet::contentOf(m_window.view.panelNameText(), m_window.file(), codes, designations);
    // Without a panel name a fixed default name; otherwise the name its configuration file would
    // get, with any ".kdc" in it turned into ".pdf".
    const QString name =
        content.panelName.isEmpty()
            ? QStringLiteral("configuration-sheet.pdf")
            : ConfigurationFile::fileNameFor(content.panelName).replace(QStringLiteral(".kdc"), QStringLiteral(".pdf"));
    const auto chosen = m_window.dialogs.saveFileName(kTitle, kFilter, m_window.files.pathForDialogs(name));
    // No answer or an empty path means the dialog was cancelled.
    if (!chosen || chosen->isEmpty())
        return;
    const ConfigurationSheet::KeptFiles kept{{m_window.file(), QStringLiteral("the configuration file in use")}};
    // A non-empty problem text means the save failed.
    if (const QString problem = ConfigurationSheet::save(*chosen, content, kept); !problem.isEmpty())
        m_window.dialogs.showMessage(
            QStringLiteral("Could not save \"%1\": %2.").arg(QDir::toNativeSeparators(*chosen), problem));
}

} // namespace kdr

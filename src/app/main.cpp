// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopCheck.h"
#include "WindowApplication.h"
#include "WindowArguments.h"

#include "ui/MainWindow.h"
#include "ui/Preferences.h"
#include "ui/QtFileDialogs.h"
#include "ui/ScreenFit.h"
#include "ui/WindowFonts.h"
#include "ui/station/StationSetupDialog.h"
#include "ui/station/StationWindow.h"

int main(int argc, char *argv[])
{
    int exitStatus = 0;
    // Arguments are read before any desktop check or QApplication exists, so --help, --version and
    // mistakes end at once with their status (0 or 2) even where no window system can start.
    const auto parsed = parseWindowArguments(argc, argv, exitStatus);
    if (!parsed)
        return exitStatus;
    // Without a desktop the program ends with status 1 before QApplication would try to reach one.
    if (!desktopAvailable("kdr-switch-panel"))
        return 1;
    // Both of these run before the QApplication below is constructed; keep them ahead of it.
    kdr::startReadingFontConfiguration();
    kdr::ScreenFit::scaleToFit();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KDR"));
    setUpWindowApplication("kdr-switch-panel");
    if (parsed->station) {
        // The station window alone, asking first for what it is to do where the file
        // was not given.
        kdr::StationWindow::Setup setup{parsed->file, parsed->ports, parsed->log, nullptr};
        // Only a station started without a file asks; with a file given, the ports and record from
        // the command line are used as they stand, even when empty.
        if (setup.file.isEmpty()) {
            kdr::QtFileDialogs dialogs(nullptr);
            kdr::StationSetupDialog ask(dialogs, kdr::Preferences::rememberedStation());
            // Cancelling the dialog ends the program with status 0, nothing started.
            if (ask.exec() != QDialog::Accepted)
                return 0;
            const kdr::Preferences::StationChoice choice = ask.choice();
            kdr::Preferences::rememberStation(choice);
            setup = {choice.file, choice.ports, choice.record, nullptr};
        }
        kdr::StationWindow station(setup);
        station.show();
        kdr::ScreenFit::keepOnScreen(station);
        return app.exec();
    }
    // Parsing already refused a second --port for this window, so value(0) gives the one port or,
    // with none, an empty string.
    kdr::MainWindow window(parsed->ports.value(0));
    window.show();
    kdr::ScreenFit::keepOnScreen(window);
    if (!parsed->file.isEmpty())
        window.openFile(parsed->file);
    return app.exec();
}

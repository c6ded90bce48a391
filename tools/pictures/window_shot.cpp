// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the README's pictures of the window: as it opens, after a successful read
// of a (simulated) panel, and after a read from a panel that does not answer; and
// the production station mid-run on four ports (programmed, programming, failed at
// a switch, a port that is not there).
//   window-shot DIR
#include "ui/MainWindow.h"
#include "ui/station/PortTile.h"
#include "ui/station/StationWindow.h"

#include "PtyPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTextStream>

namespace {

bool save(QWidget &window, const QString &path)
{
    QCoreApplication::processEvents();
    const bool ok = window.grab().save(path);
    QTextStream(stderr) << (ok ? "saved " : "could not save ") << path << "\n";
    return ok;
}

bool readAndSave(kdr::sim::PanelFaults faults, const QString &path)
{
    kdr::sim::PtyPanel panel(std::move(faults));
    panel.panel().storeSampleConfiguration();
    kdr::MainWindow window(panel.devicePath());
    window.show();
    window.findChild<QPushButton *>(QStringLiteral("READ_CONFIG"))->click();
    return save(window, path);
}

// The station once its tiles show each a state of its own; false after 20 s.
bool stationAndSave(const QDir &folder)
{
    QTemporaryDir work;
    QFile configuration(work.filePath(QStringLiteral("coach-24.kdc")));
    if (!configuration.open(QIODevice::WriteOnly) ||
        configuration.write(
            "\"COACH 24\",\"\",13,\"\",14,\"\",25,\"\",26,\"\",37,\"\",160,\"\",160,\"\",159,\"\",42,\"\","
            "43,159\r\n") < 0)
        return false;
    configuration.close();
    kdr::sim::PanelFaults later, wrong;
    later.answerFromHandshake = 3; // plugged in a little after the first
    wrong.readReplyAt.insert(6, "00990");
    kdr::sim::PtyPanel first({}, work.filePath(QStringLiteral("ttyUSB0"))),
        second(later, work.filePath(QStringLiteral("ttyUSB1"))),
        failing(wrong, work.filePath(QStringLiteral("ttyUSB2")));
    kdr::StationWindow window(
        {configuration.fileName(),
         {first.devicePath(), second.devicePath(), failing.devicePath(), work.filePath(QStringLiteral("ttyUSB3"))},
         work.filePath(QStringLiteral("coach-24.jsonl")),
         nullptr});
    window.setSounds([] {});
    window.resize(1100, 720);
    window.show();
    QElapsedTimer clock;
    clock.start();
    const auto showing = [&](int tile, const QString &start) {
        return window.tiles().at(tile)->headline().startsWith(start);
    };
    while (!(showing(0, QStringLiteral("PROGRAMMED")) && showing(1, QStringLiteral("PROGRAMMING")) &&
             showing(2, QStringLiteral("FAILED"))) &&
           clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return clock.elapsed() < 20000 && save(window, folder.filePath(QStringLiteral("station.png")));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    bool ok = true;
    {
        kdr::MainWindow window;
        window.show();
        ok &= save(window, folder.filePath(QStringLiteral("window.png")));
    }
    ok &= readAndSave({}, folder.filePath(QStringLiteral("read-successful.png")));
    kdr::sim::PanelFaults silent;
    silent.silent = true;
    ok &= readAndSave(silent, folder.filePath(QStringLiteral("read-failed.png")));
    ok &= stationAndSave(folder);
    return ok ? 0 : 1;
}

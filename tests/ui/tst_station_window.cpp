// SPDX-License-Identifier: GPL-3.0-or-later
// The production station's window, against simulated panels on pseudo-terminals that
// are plugged in and out as on a production line.
#include "IsolatedSettings.h"
#include "ProductionLine.h"
#include "PtyPanel.h"

#include "record/RecordFile.h"
#include "record/RecordListing.h"
#include "ui/station/AnnouncedText.h"
#include "ui/station/PortTile.h"
#include "files/FileDialogs.h"
#include "ui/Preferences.h"
#include "ui/station/StateIcon.h"
#include "ui/station/StationSetupDialog.h"
#include "ui/station/StationWindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace kdr;
using namespace kdr::sim;
using namespace std::chrono_literals;

using namespace kdr::lines;

class TestStationWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyTileStateIsShown();
    void closingDuringAWriteAsksFirst();
    void programsPanelsConnectedInTurn();
    void setUpFromTheLastChoice();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    PortTile *tileOf(StationWindow &window, const QString &port)
    {
        const QList<PortTile *> tiles = window.tiles();
        const auto found = std::find_if(tiles.begin(), tiles.end(), [&](PortTile *t) { return t->port() == port; });
        return found == tiles.end() ? nullptr : *found;
    }

    QTemporaryDir m_dir;
};

void TestStationWindow::initTestCase()
{
    QFile file(path(QStringLiteral("coach.kdc")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kCoachFile) == kCoachFile.size());
}

void TestStationWindow::everyTileStateIsShown()
{
    // A panel that is programmed, one that fails verification at SW7, and a port that
    // is not there: each tile in its own words, colour and shape (what a screen reader
    // hears of them is checked on the accessibility bus).
    PanelFaults wrong = onALine(1, 4000ms);
    wrong.readReplyAt.insert(6, "00990");
    PtyPanel good(onALine(1), path(QStringLiteral("good"))), failing(wrong, path(QStringLiteral("failing")));
    const QString missing = path(QStringLiteral("missing"));
    StationWindow window({path(QStringLiteral("coach.kdc")),
                          {good.devicePath(), failing.devicePath(), missing},
                          path(QStringLiteral("tiles.jsonl")),
                          nullptr});
    int sounds = 0;
    window.setSounds([&] { ++sounds; });
    window.show();
    PortTile *programmed = tileOf(window, good.devicePath()), *failed = tileOf(window, failing.devicePath()),
             *absent = tileOf(window, missing);
    QVERIFY(programmed && failed && absent);
    QTRY_COMPARE(absent->headline(), QStringLiteral("PORT PROBLEM"));
    QCOMPARE(absent->detail(), QStringLiteral("NO SUCH PORT \u2014 TRYING AGAIN EVERY SECOND"));
    QTRY_COMPARE_WITH_TIMEOUT(programmed->headline(), QStringLiteral("PROGRAMMING"), 3000);
    QVERIFY(programmed->findChild<QProgressBar *>()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(programmed->headline(), QStringLiteral("PROGRAMMED \u2013 DISCONNECT"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(failed->headline(), QStringLiteral("FAILED AT SW7"), 4000);
    QCOMPARE(failed->detail(),
             QStringLiteral("COMMUNICATIONS FAILURE-BAD SWITCH PANEL DATA \u2014 DISCONNECT THE PANEL"));
    // Red, with a cross, for as long as the panel stays plugged in; then waiting again.
    QTest::qWait(1500);
    QCOMPARE(failed->headline(), QStringLiteral("FAILED AT SW7"));
    QTRY_COMPARE_WITH_TIMEOUT(failed->headline(), QStringLiteral("WAITING FOR A PANEL"), 6000);
    QTRY_COMPARE_WITH_TIMEOUT(programmed->headline(), QStringLiteral("WAITING FOR A PANEL"), 6000);

    QCOMPARE(programmed->programmed(), 1);
    QCOMPARE(failed->failed(), 1);
    QCOMPARE(sounds, 1); // the failure only

    // Every state its colour and its shape; each tile named by its port, its state a
    // status bar named by the port, whose text is what it shows.
    QCOMPARE(absent->colour(), QColor(255, 165, 0));
    QCOMPARE(absent->findChild<StateIcon *>()->kind(), StateIcon::PortProblem);
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(absent->findChild<AnnouncedText *>());
    QCOMPARE(line->role(), QAccessible::StatusBar);
    QCOMPARE(line->text(QAccessible::Name), missing);
    QCOMPARE(line->textInterface()->text(0, line->textInterface()->characterCount()), QStringLiteral("PORT PROBLEM"));
    QCOMPARE(QAccessible::queryAccessibleInterface(absent)->text(QAccessible::Name), QStringLiteral("PORT ") + missing);

    // Keyboard only: Tab reaches every control; Esc asks to stop.
    QList<QWidget *> reached;
    for (QWidget *w = window.nextInFocusChain(); w != &window && reached.size() < 20; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            reached << w;
    QVERIFY(reached.contains(window.findChild<QCheckBox *>()));
    QVERIFY(reached.contains(window.findChild<QPushButton *>()));
    QVERIFY(reached.contains(window.findChild<QListWidget *>()));
    QString asked;
    window.setQuestion([&](const QString &question) {
        asked = question;
        return true;
    });
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(asked, StationWindow::kStopQuestion);
    QTRY_VERIFY(!window.running());
    QCOMPARE(programmed->headline(), QStringLiteral("STOPPED"));
}

void TestStationWindow::closingDuringAWriteAsksFirst()
{
    PtyPanel panel(onALine(1), path(QStringLiteral("closing")));
    // Nothing is programmed without its record: said in red, nothing sent.
    {
        StationWindow refused({path(QStringLiteral("coach.kdc")),
                               {panel.devicePath()},
                               path(QStringLiteral("gone/closing.jsonl")),
                               nullptr});
        QVERIFY(!refused.running());
        QVERIFY(refused.problem().startsWith(QStringLiteral("THE RECORD CANNOT BE WRITTEN: ")));
        QTest::qWait(200);
        QVERIFY(panel.received().isEmpty());
    }
    auto *window = new StationWindow(
        {path(QStringLiteral("coach.kdc")), {panel.devicePath()}, path(QStringLiteral("closing.jsonl")), nullptr});
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<StationWindow> alive(window);
    QStringList asked;
    bool stop = false;
    window->setQuestion([&](const QString &question) {
        asked << question;
        return stop;
    });
    window->show();
    PortTile *tile = window->tiles().first();
    QTRY_COMPARE_WITH_TIMEOUT(tile->headline(), QStringLiteral("PROGRAMMING"), 3000);
    // Kept open when the answer is no; stopped between two frames, and closed, when yes.
    window->close();
    QCOMPARE(asked, QStringList{StationWindow::kStopWhileProgramming});
    QVERIFY(alive && window->isVisible() && window->running());
    stop = true;
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(!alive, 3000);
    const int sent = int(panel.commands().size());
    QTest::qWait(300);
    QCOMPARE(int(panel.commands().size()), sent);
    const QList<RecordEntry> record =
        RecordListing::operations(readRecord(path(QStringLiteral("closing.jsonl"))).entries);
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.first().status, QStringLiteral("STOPPED"));
}

void TestStationWindow::programsPanelsConnectedInTurn()
{
    // The program as a line worker starts it: two ports, three panels each plugged in
    // and out in turn, each programmed once per connection, with its outcome in the
    // record (the file's SHA-256, the ten codes read back).
    std::vector<std::unique_ptr<PtyPanel>> panels;
    QStringList arguments{QStringLiteral("--station"), path(QStringLiteral("coach.kdc")), QStringLiteral("--log"),
                          path(QStringLiteral("line.jsonl"))};
    for (int i = 0; i < 2; ++i) {
        panels.push_back(std::make_unique<PtyPanel>(onALine(3), path(QStringLiteral("line%1").arg(i))));
        arguments << QStringLiteral("--port") << panels.back()->devicePath();
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KDR_BIN_DIR "/kdr-switch-panel"), arguments);
    const auto outcomes = [&] {
        QList<RecordEntry> ended = RecordListing::operations(readRecord(path(QStringLiteral("line.jsonl"))).entries);
        ended.removeIf([](const RecordEntry &e) { return e.begun; });
        return ended;
    };
    QTRY_COMPARE_WITH_TIMEOUT(outcomes().size(), 6, 25000);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(5000));
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(kCoachFile, QCryptographicHash::Sha256).toHex());
    for (const RecordEntry &entry : outcomes()) {
        QVERIFY(entry.succeeded());
        QCOMPARE(entry.command, QStringLiteral("station"));
        QCOMPARE(entry.fileSha256, sha);
        QCOMPARE(entry.codesReadBack, kCoachCodes);
    }
    for (const auto &panel : panels) {
        QCOMPARE(panel->panelsPlugged(), 3);
        QCOMPARE(writesOfAddress(*panel, 0), 3);
    }
}

void TestStationWindow::setUpFromTheLastChoice()
{
    // The dialog starts with what was chosen last; the record follows the file until
    // another record is chosen.
    IsolatedSettings settings;
    const QString other = path(QStringLiteral("other.kdc"));
    Preferences::rememberStation({path(QStringLiteral("coach.kdc")), {QStringLiteral("/dev/kdr-test-port")}, {}});
    struct Chooser : FileDialogs {
        QString file;
        std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override { return {}; }
        std::optional<QString> openFileName(const QString &, const QString &, const QString &) override { return file; }
        void showMessage(const QString &) override {}
        CloseAnswer askSaveChanges(LosingEdits) override { return CloseAnswer::Cancel; }
    } chooser;
    chooser.file = other;
    StationSetupDialog ask(chooser, Preferences::rememberedStation());
    Preferences::StationChoice chosen = ask.choice();
    QCOMPARE(chosen.file, path(QStringLiteral("coach.kdc")));
    QVERIFY(chosen.ports.contains(QStringLiteral("/dev/kdr-test-port")));
    QCOMPARE(chosen.record, StationWindow::recordBeside(chosen.file));
    ask.findChild<QPushButton *>()->click(); // CHOOSE… the file
    chosen = ask.choice();
    QCOMPARE(chosen.file, other);
    QCOMPARE(chosen.record, path(QStringLiteral("other.jsonl")));
    Preferences::rememberStation(chosen);
    QCOMPARE(Preferences::rememberedStation().record, chosen.record);
    QCOMPARE(Preferences::rememberedStation().ports, chosen.ports);
}

QTEST_MAIN(TestStationWindow)
#include "tst_station_window.moc"

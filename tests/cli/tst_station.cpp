// SPDX-License-Identifier: GPL-3.0-or-later
// kdr-panel station end to end: the real program against simulated panels on
// pseudo-terminals, which are plugged in and out as on a production line.
#include "ProductionLine.h"
#include "PtyPanel.h"

#include "link/PanelProtocol.h"

#include "record/RecordFile.h"
#include "record/RecordListing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>

using namespace kdr;
using namespace kdr::sim;
using namespace std::chrono_literals;

using namespace kdr::lines;

class TestStation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void programsPanelAfterPanelAtEveryPort();
    void killedAtAnyMomentLosesNoLine();
    void aRecordThatCannotBeWrittenStopsIt();
    void anAdapterPluggedBackInIsTakenUp();
    void aStopAtAnyMomentTellsOneStory();
    void killedWhileProgrammingLeavesItsEntry();
    void aPortThatCannotBeOpenedIsSaidOnce();

private:
    std::unique_ptr<QProcess> station(const QStringList &arguments)
    {
        auto program = std::make_unique<QProcess>();
        program->start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"),
                       QStringList{QStringLiteral("station"), m_dir.filePath(QStringLiteral("coach.kdc"))} + arguments);
        return program;
    }
    QStringList portsOf(const std::vector<std::unique_ptr<PtyPanel>> &panels) const
    {
        QStringList arguments;
        for (const auto &panel : panels)
            arguments << QStringLiteral("--port") << panel->devicePath();
        return arguments;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestStation::initTestCase()
{
    QFile file(path(QStringLiteral("coach.kdc")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kCoachFile) == kCoachFile.size());
}

void TestStation::programsPanelAfterPanelAtEveryPort()
{
    // Four ports, five panels each in turn; beside them a port whose panels fail their
    // verification (SW4 reads back 99), two panels plugged in one after the other.
    std::vector<std::unique_ptr<PtyPanel>> line, failing;
    for (int i = 0; i < 4; ++i)
        line.push_back(std::make_unique<PtyPanel>(onALine(5), path(QStringLiteral("line%1").arg(i))));
    PanelFaults wrong = onALine(2);
    wrong.plugs.in = wrong.plugs.out = 3500ms;
    wrong.readReplyAt.insert(3, "00990");
    failing.push_back(std::make_unique<PtyPanel>(wrong, path(QStringLiteral("failing"))));
    const auto a = station(portsOf(line) + QStringList{QStringLiteral("--count"), QStringLiteral("5"),
                                                       QStringLiteral("--log"), path(QStringLiteral("line.jsonl"))});
    const auto b = station(portsOf(failing) + QStringList{QStringLiteral("--json"), QStringLiteral("--log"),
                                                          path(QStringLiteral("failing.jsonl"))});
    QSignalSpy aEnded(a.get(), &QProcess::finished);
    QVERIFY(aEnded.wait(40000));
    ::kill(pid_t(b->processId()), SIGTERM);
    QVERIFY(b->waitForFinished(5000));

    QCOMPARE(a->exitCode(), 0);
    const QByteArray shown = a->readAllStandardOutput();
    QVERIFY2(QRegularExpression(
                 QStringLiteral(" #5  SWITCH PANEL HAS BEEN PROGRAMMED  [1-4]\\.\\d s \u2014 disconnect it\n"))
                 .match(QString::fromUtf8(shown))
                 .hasMatch(),
             shown);
    QVERIFY2(shown.contains("\nALL PORTS ") && shown.endsWith(" 20 programmed, 0 failed\n"), shown);
    // Each panel: that it began, then how it ended, under one id.
    const RecordContents record = readRecord(path(QStringLiteral("line.jsonl")));
    QCOMPARE(record.entries.size(), 2 * 20);
    QCOMPARE(std::count_if(record.entries.begin(), record.entries.end(), [](const auto &e) { return e.begun; }), 20);
    const QList<RecordEntry> panels = RecordListing::operations(record.entries);
    QCOMPARE(panels.size(), 20);
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(kCoachFile, QCryptographicHash::Sha256).toHex());
    for (const RecordEntry &entry : panels) {
        QCOMPARE(entry.command, QStringLiteral("station"));
        QCOMPARE(entry.fileSha256, sha);
        QCOMPARE(entry.filePath, path(QStringLiteral("coach.kdc")));
        QCOMPARE(entry.codesSent, kCoachCodes);
        QCOMPARE(entry.codesReadBack, kCoachCodes);
        QCOMPARE(entry.panelName, QStringLiteral("COACH"));
        QVERIFY(entry.succeeded() && !entry.user.isEmpty() && entry.time.isValid());
    }
    // Each panel programmed once: eleven writes a panel, none while the cable was empty.
    for (const auto &panel : line) {
        QCOMPARE(panel->panelsPlugged(), 5);
        QCOMPARE(writesOfAddress(*panel, 0), 5);
        QCOMPARE(panel->panel().code(3), 4);
    }

    // The failing panels: one line each, never tried again while plugged in.
    QCOMPARE(b->exitCode(), 128 + SIGTERM);
    const QList<QByteArray> lines = b->readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 3); // two panels and the summary
    for (int i = 0; i < 2; ++i) {
        const QJsonObject panel = QJsonDocument::fromJson(lines[i]).object();
        QCOMPARE(panel.value(QStringLiteral("ok")).toBool(), false);
        QCOMPARE(panel.value(QStringLiteral("panel")).toInt(), i + 1);
        QCOMPARE(panel.value(QStringLiteral("failedSwitch")).toInt(), 4);
    }
    QCOMPARE(QJsonDocument::fromJson(lines[2]).object().value(QStringLiteral("failed")).toInt(), 2);
    QCOMPARE(writesOfAddress(*failing.front(), 0), 2);
    const QList<RecordEntry> failures =
        RecordListing::operations(readRecord(path(QStringLiteral("failing.jsonl"))).entries);
    QCOMPARE(failures.size(), 2);
    QCOMPARE(failures[0].exitStatus, 5);
    QCOMPARE(failures[0].failedSwitch, 4); // as standard output says
}

void TestStation::killedAtAnyMomentLosesNoLine()
{
    // Twenty kills at random moments, four stations at a time; each record may end in
    // a torn line, no other, and holds every panel its station said it programmed.
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<PtyPanel>> panels;
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("kill%1-%2").arg(round).arg(i);
            panels.push_back(std::make_unique<PtyPanel>(onALine(3), path(name)));
            stations.push_back(station({QStringLiteral("--port"), panels.back()->devicePath(), QStringLiteral("--log"),
                                        path(name + QStringLiteral(".jsonl"))}));
            const int after = QRandomGenerator::global()->bounded(300, 5500);
            QTimer::singleShot(after, stations.back().get(),
                               [s = stations.back().get()] { ::kill(pid_t(s->processId()), SIGKILL); });
        }
        // The panels answer from this thread's events: wait through them.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(stations.begin(), stations.end(),
                                             [](const auto &s) { return s->state() == QProcess::NotRunning; }),
                                 10000);
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("kill%1-%2").arg(round).arg(i);
            const RecordContents record = readRecord(path(name + QStringLiteral(".jsonl")));
            QVERIFY2(record.problem.isEmpty(), qPrintable(record.problem));
            const int said = int(stations[i]->readAllStandardOutput().count("HAS BEEN PROGRAMMED"));
            QVERIFY2(RecordListing::operations(record.entries).size() >= said, qPrintable(name));
        }
    }
}

void TestStation::aRecordThatCannotBeWrittenStopsIt()
{
    // No record there at all: nothing is sent.
    PtyPanel alone(onALine(3), path(QStringLiteral("alone")));
    const auto refused = station({QStringLiteral("--port"), alone.devicePath(), QStringLiteral("--log"),
                                  path(QStringLiteral("missing/line.jsonl"))});
    QVERIFY(refused->waitForFinished(10000));
    QCOMPARE(refused->exitCode(), 6);
    QVERIFY(refused->readAllStandardError().contains("cannot keep the record there"));
    QVERIFY(alone.received().isEmpty());

    // Its folder gone after the first panel: the station stops before the second.
    QVERIFY(QDir(path(QStringLiteral("records"))).mkpath(QStringLiteral(".")));
    const auto running = station({QStringLiteral("--port"), alone.devicePath(), QStringLiteral("--log"),
                                  path(QStringLiteral("records/line.jsonl"))});
    QByteArray shown;
    QTRY_VERIFY_WITH_TIMEOUT((shown += running->readAllStandardOutput()).contains("#1  SWITCH PANEL HAS BEEN"), 8000);
    QVERIFY(QDir(path(QStringLiteral("records"))).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(running->state(), QProcess::NotRunning, 15000);
    QCOMPARE(running->exitCode(), 6);
    QVERIFY2(running->readAllStandardError().contains(
                 "records/line.jsonl: cannot keep the record there: the file or its folder does not exist"),
             "the reason is said");
    QCOMPARE(writesOfAddress(alone, 0), 1);
    QVERIFY(alone.panelsPlugged() >= 2); // a second panel came, and was not programmed
}

void TestStation::anAdapterPluggedBackInIsTakenUp()
{
    // The adapter goes with the panel on it, and comes back under its name with a new one.
    PtyPanel adapter({}, path(QStringLiteral("adapter")));
    const auto running = station({QStringLiteral("--port"), adapter.devicePath(), QStringLiteral("--count"),
                                  QStringLiteral("2"), QStringLiteral("--json")});
    QByteArray shown;
    QTRY_VERIFY_WITH_TIMEOUT((shown += running->readAllStandardOutput()).contains("\"panel\":1"), 8000);
    adapter.hangUp();
    QTest::qWait(2500); // the station tries its name in vain meanwhile
    adapter.panel().storeFactoryConfiguration();
    QVERIFY(adapter.plugIn());
    QTRY_COMPARE_WITH_TIMEOUT(running->state(), QProcess::NotRunning, 8000);
    QCOMPARE(running->exitCode(), 0);
    QVERIFY((shown + running->readAllStandardOutput()).contains("\"panel\":2"));
    QCOMPARE(adapter.panel().code(3), 4);
}

void TestStation::aStopAtAnyMomentTellsOneStory()
{
    // Ctrl+C during a greeting (nobody there to answer it; a panel answering it) and
    // during a write (after its first, fourth, eighth and eleventh frame): the panel
    // lines, the summary and the record always tell the same, and nothing else is said.
    const struct {
        bool panel;
        char frame;
        int nth;
    } moments[] = {{false, 'A', 2}, {true, 'A', 1}, {true, 'S', 1}, {true, 'S', 4}, {true, 'S', 8}, {true, 'S', 11}};
    std::vector<std::unique_ptr<PtyPanel>> panels;
    std::vector<std::unique_ptr<QProcess>> stations;
    for (const auto &moment : moments) {
        const QString name = QStringLiteral("stop%1").arg(panels.size());
        PanelFaults faults;
        faults.silent = !moment.panel;
        panels.push_back(std::make_unique<PtyPanel>(faults, path(name)));
        stations.push_back(station({QStringLiteral("--port"), panels.back()->devicePath(), QStringLiteral("--json"),
                                    QStringLiteral("--log"), path(name + QStringLiteral(".jsonl"))}));
        connect(panels.back().get(), &PtyPanel::commandReceived, stations.back().get(),
                [panel = panels.back().get(), program = stations.back().get(), moment](const QByteArray &command) {
                    const QList<QByteArray> heard = panel->commands();
                    if (command.startsWith(moment.frame) &&
                        std::count_if(heard.begin(), heard.end(),
                                      [&](const QByteArray &c) { return c.startsWith(moment.frame); }) == moment.nth)
                        ::kill(pid_t(program->processId()), SIGINT);
                });
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(stations.begin(), stations.end(), [](const auto &s) { return s->state() == QProcess::NotRunning; }),
        20000);
    for (size_t i = 0; i < stations.size(); ++i) {
        const QString name = QStringLiteral("stop%1").arg(i);
        QCOMPARE(stations[i]->exitCode(), 128 + SIGINT);
        QCOMPARE(stations[i]->readAllStandardError(), QByteArray());
        QList<QByteArray> lines = stations[i]->readAllStandardOutput().trimmed().split('\n');
        const QJsonObject summary = QJsonDocument::fromJson(lines.takeLast()).object();
        QVERIFY2(summary.value(QStringLiteral("summary")).toBool(), qPrintable(name));
        const QList<RecordEntry> record =
            RecordListing::operations(readRecord(path(name + QStringLiteral(".jsonl"))).entries);
        QCOMPARE(record.size(), lines.size());
        int programmed = 0;
        for (qsizetype line = 0; line < lines.size(); ++line) {
            const QJsonObject panel = QJsonDocument::fromJson(lines[line]).object();
            programmed += panel.value(QStringLiteral("ok")).toBool();
            QCOMPARE(record[line].status, panel.value(QStringLiteral("status")).toString());
        }
        QCOMPARE(summary.value(QStringLiteral("programmed")).toInt(), programmed);
        QCOMPARE(summary.value(QStringLiteral("failed")).toInt(), lines.size() - programmed);
        // Stopped in a write: that panel is told, as stopped, and no frame followed the stop.
        if (moments[i].frame == 'S') {
            QCOMPARE(lines.size(), 1);
            QCOMPARE(record[0].status, QStringLiteral("STOPPED"));
        }
    }
}

void TestStation::killedWhileProgrammingLeavesItsEntry()
{
    // kill -9 at the first frame that changes the panel, and right after the last
    // read-back: the record holds that programming began (with the file's SHA-256 and
    // the codes to be sent) and log shows it as INTERRUPTED, or holds its outcome. For
    // write --log and for the station, four times each.
    const struct {
        QString command;
        bool lastReadBack;
    } ways[] = {{QStringLiteral("write"), false}, {QStringLiteral("write"), true}, {QStringLiteral("station"), false}};
    std::vector<std::unique_ptr<PtyPanel>> panels;
    std::vector<std::unique_ptr<QProcess>> programs;
    std::vector<bool> atFirstFrame;
    for (const auto &way : ways) {
        for (int time = 0; time < 4; ++time) {
            const QString name = QStringLiteral("killed%1").arg(panels.size());
            panels.push_back(std::make_unique<PtyPanel>(PanelFaults{}, path(name)));
            auto program = std::make_unique<QProcess>();
            program->start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"),
                           {way.command, path(QStringLiteral("coach.kdc")), QStringLiteral("--port"),
                            panels.back()->devicePath(), QStringLiteral("--log"),
                            path(name + QStringLiteral(".jsonl"))});
            const auto kill = [p = program.get()] { ::kill(pid_t(p->processId()), SIGKILL); };
            if (way.lastReadBack)
                connect(panels.back().get(), &PtyPanel::replied, program.get(),
                        [panel = panels.back().get(), kill](const QByteArray &) {
                            if (panel->countOf(PanelProtocol::readCommand(kClosingAddress)) == 1)
                                kill();
                        });
            else
                connect(panels.back().get(), &PtyPanel::commandReceived, program.get(),
                        [kill](const QByteArray &command) {
                            if (command.startsWith('S'))
                                kill();
                        });
            programs.push_back(std::move(program));
            atFirstFrame.push_back(!way.lastReadBack);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(programs.begin(), programs.end(), [](const auto &p) { return p->state() == QProcess::NotRunning; }),
        20000);
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(kCoachFile, QCryptographicHash::Sha256).toHex());
    for (size_t i = 0; i < programs.size(); ++i) {
        const QString record = path(QStringLiteral("killed%1.jsonl").arg(i));
        QCOMPARE(programs[i]->exitStatus(), QProcess::CrashExit);
        const RecordContents contents = readRecord(record);
        QVERIFY2(!contents.entries.isEmpty() && contents.entries.first().begun, qPrintable(record));
        QCOMPARE(contents.entries.first().fileSha256, sha);
        QCOMPARE(contents.entries.first().codesSent, kCoachCodes);
        const QList<RecordEntry> operations = RecordListing::operations(contents.entries);
        QCOMPARE(operations.size(), 1);
        if (atFirstFrame[i])
            QCOMPARE(operations.first().status, RecordListing::kInterrupted);
        else
            QVERIFY(operations.first().status == RecordListing::kInterrupted ||
                    operations.first().status == QStringLiteral("SWITCH PANEL HAS BEEN PROGRAMMED"));
    }
    QProcess log;
    log.start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"),
              {QStringLiteral("log"), path(QStringLiteral("killed0.jsonl")), QStringLiteral("--csv")});
    QVERIFY(log.waitForFinished(10000));
    QCOMPARE(log.exitCode(), 0);
    QVERIFY(log.readAllStandardOutput().contains(",INTERRUPTED,,,\r\n"));
}

void TestStation::aPortThatCannotBeOpenedIsSaidOnce()
{
    // A mistyped or absent adapter is said when the station starts, not once a second;
    // once it is there, that is said too, and its panel is programmed.
    const QString name = path(QStringLiteral("later"));
    const auto running = station({QStringLiteral("--port"), name, QStringLiteral("--count"), QStringLiteral("1")});
    QTest::qWait(2500);
    QCOMPARE(running->readAllStandardError(),
             "kdr-panel: " + name.toUtf8() + ": could not open: no such port; trying again every second\n");
    PtyPanel adapter({}, name);
    QTRY_COMPARE_WITH_TIMEOUT(running->state(), QProcess::NotRunning, 8000);
    QCOMPARE(running->exitCode(), 0);
    QCOMPARE(running->readAllStandardError(), "kdr-panel: " + name.toUtf8() + ": opened; waiting for a panel\n");
    QVERIFY(running->readAllStandardOutput().contains("#1  SWITCH PANEL HAS BEEN PROGRAMMED"));
}

QTEST_GUILESS_MAIN(TestStation)
#include "tst_station.moc"

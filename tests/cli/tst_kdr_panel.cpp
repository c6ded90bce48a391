// SPDX-License-Identifier: GPL-3.0-or-later
// kdr-panel end to end: the real program against simulated panels on pseudo-terminals.
#include "PtyPanel.h"

#include "cli/CliProgram.h"
#include "record/ProductionRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

using namespace kdr;
using namespace kdr::sim;

namespace {

// Codes given to SW1 to SW10 of every simulated panel that panel() makes. The expected readings
// below follow from them. For example, 13 shows as "B  4" for SW1 and 158 as "P  9" for SW10.
const int kCodes[] = {13, 160, 159, 0, 25, 99, 150, 42, 7, 158};

// Builds one configuration line: the quoted panel name, then an empty designation and the code for
// each code, then a closing 159 and CRLF. With ten codes that is 1 + 20 + 1 = 22 fields, the count
// the loader demands. kdcLine("COACH", {1, 2}) gives "COACH","",1,"",2,159 and CRLF.
QByteArray kdcLine(const QByteArray &panel, const QList<int> &codes)
{
    QByteArray line = "\"" + panel + "\"";
    for (int code : codes)
        line += ",\"\"," + QByteArray::number(code);
    return line + ",159\r\n";
}

// What one run left behind: its exit code and everything it wrote to standard output and standard
// error. The status stays at the default -1 when the program did not exit normally, and when run()
// returns early because the start failed.
struct Run {
    int status = -1;
    QByteArray out, err;
};

} // namespace

// Each slot drives the built kdr-panel as separate processes against PtyPanel simulators, except
// findWithoutPortsEndsAtOnce, which runs CliProgram inside this process. All slots share m_dir, so
// names such as "a" and "coach.kdc" are made again in each slot that needs them.
class TestKdrPanel : public QObject {
    Q_OBJECT
private slots:
    void readSavesTheWindowsFile();
    void writeProgramsSeveralPanelsAtOnce();
    void verifyFindsTheDifferences();
    void exitStatusesFromTheirCauses();
    void badFileSendsNothing();
    void resultsThatCannotBeWrittenFail();
    void signalsStopEveryPort();
    void sheetsAndFinding();
    void findWithoutPortsEndsAtOnce();
    void sheetsNeverReplaceAConfiguration();
    void theRecordSurvivesDamageAndHostileLines();
    void aNearlyFullDiskIsSaidAsItIs();

private:
    // Runs several kdr-panel commands side by side, to their ends.
    QList<Run> runAll(const QList<QStringList> &commands)
    {
        // Every program is started before any is waited for, so they all talk to their panels at
        // the same time. The loop below only collects them in order.
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const QStringList &arguments : commands) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"), arguments);
        }
        QList<Run> runs;
        for (auto &program : programs) {
            // A program that has already ended is not waited for: a spy made after its finished
            // signal would wait out the whole limit.
            if (program->state() != QProcess::NotRunning) {
                QSignalSpy ended(program.get(), &QProcess::finished);
                // Each wait runs up to 15 s from when it begins, and a program still running after
                // that is killed.
                if (!ended.wait(15000))
                    program->kill();
            }
            runs.append({program->exitStatus() == QProcess::NormalExit ? program->exitCode() : -1,
                         program->readAllStandardOutput(), program->readAllStandardError()});
        }
        return runs;
    }
    // Runs kdr-panel (or another command line) to its end while the simulators answer here.
    Run run(const QStringList &arguments, const std::function<void(QProcess &)> &meanwhile = {},
            const QStringList &commandLine = {})
    {
        // This is either kdr-panel with arguments, or commandLine taken whole (first item the
        // program, the rest its arguments). In the second case arguments is ignored, which is how
        // the setpriv and unshare wrappers are run.
        QProcess program;
        if (commandLine.isEmpty())
            program.start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"), arguments);
        else
            program.start(commandLine.first(), commandLine.mid(1));
        if (!program.waitForStarted())
            return {};
        // meanwhile runs after the start and before the wait. Whatever it connects, such as
        // signalsStopEveryPort's handler on replied, is then delivered inside the event loop that
        // ended.wait spins while the program talks to the panels.
        if (meanwhile)
            meanwhile(program);
        QSignalSpy ended(&program, &QProcess::finished);
        if (!ended.wait(15000))
            program.kill();
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardOutput(),
                program.readAllStandardError()};
    }
    // Makes a simulated panel under m_dir at name, so path(name) is the port to hand kdr-panel,
    // and loads addresses 0 to 9 with kCodes. faults chooses how it misbehaves. The panel lives as
    // long as the returned pointer.
    std::unique_ptr<PtyPanel> panel(const QString &name, PanelFaults faults = {})
    {
        auto made = std::make_unique<PtyPanel>(std::move(faults), m_dir.filePath(name));
        for (int a = 0; a < 10; ++a)
            made->panel().setCode(a, kCodes[a]);
        return made;
    }
    // A file path inside the test's temporary folder, which QTemporaryDir removes with everything
    // in it when the test object is destroyed.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // One folder for every slot of the test.
    QTemporaryDir m_dir;
};

void TestKdrPanel::readSavesTheWindowsFile()
{
    auto a = panel(QStringLiteral("a"));
    // The output's base name "SMITH COACH 2024" becomes the panel name, cut to its first 12
    // characters: "SMITH COACH " with its trailing space. That is how the saved line must start.
    const Run r = run({QStringLiteral("read"), QStringLiteral("--port"), path(QStringLiteral("a")),
                       QStringLiteral("--output"), path(QStringLiteral("SMITH COACH 2024.kdc"))});
    QCOMPARE(r.status, 0);
    // Each switch line is "SWn" padded to six columns, the code's letters and number, and the code
    // in parentheses. The ten kCodes appear in address order.
    QVERIFY(r.out.startsWith("SW1   B  4  (13)\nSW2   N/A  (160)\nSW3   BL/MR  (159)\nSW4   A  1  (0)\n"));
    QVERIFY(r.out.endsWith("SW10  P  9  (158)\nSWITCH PANEL DATA READ SUCCESSFUL\n"));
    QFile saved(path(QStringLiteral("SMITH COACH 2024.kdc")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // As the window saves after a read: the name from the file's, cut to 12; designations empty.
    QCOMPARE(saved.readAll(), kdcLine("SMITH COACH ", {13, 160, 159, 0, 25, 99, 150, 42, 7, 158}));
}

void TestKdrPanel::writeProgramsSeveralPanelsAtOnce()
{
    writeFile(QStringLiteral("coach.kdc"), kdcLine("COACH", {1, 2, 3, 4, 5, 6, 7, 8, 159, 160}));
    auto a = panel(QStringLiteral("a")), b = panel(QStringLiteral("b"));
    // One process writes the same file to two ports. --json gives one line per port on standard
    // output, and --log appends to the record file.
    const Run r = run({QStringLiteral("write"), path(QStringLiteral("coach.kdc")), QStringLiteral("--port"),
                       path(QStringLiteral("a")), QStringLiteral("--port"), path(QStringLiteral("b")),
                       QStringLiteral("--json"), QStringLiteral("--log"), path(QStringLiteral("write.jsonl"))});
    QCOMPARE(r.status, 0);
    // A line each in the record, and `kdr-panel log` shows them.
    const Run log = run({QStringLiteral("log"), path(QStringLiteral("write.jsonl")), QStringLiteral("--port"),
                         path(QStringLiteral("b"))});
    QCOMPARE(log.status, 0);
    QCOMPARE(log.out.count('\n'), 2);
    QVERIFY2(QRegularExpression(
                 QStringLiteral(" write +COACH +SWITCH PANEL HAS BEEN PROGRAMMED +[1-4]\\.\\d +\\S+coach.kdc\n"))
                 .match(QString::fromUtf8(log.out))
                 .hasMatch(),
             log.out);
    // The JSON lines come in the order the ports were given, a first. Each must report success and
    // more than a second taken.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject object = QJsonDocument::fromJson(lines[i]).object();
        QCOMPARE(object.value(QStringLiteral("port")).toString(), path(i ? QStringLiteral("b") : QStringLiteral("a")));
        QCOMPARE(object.value(QStringLiteral("ok")).toBool(), true);
        QCOMPARE(object.value(QStringLiteral("status")).toString(), QStringLiteral("SWITCH PANEL HAS BEEN PROGRAMMED"));
        QVERIFY(object.value(QStringLiteral("seconds")).toDouble() > 1.0);
    }
    // On both panels, addresses 0 to 10 hold the file's ten codes followed by 159 at address 10,
    // the field kdcLine puts after SW10.
    for (PtyPanel *p : {a.get(), b.get()})
        for (int address = 0; address < 11; ++address)
            QCOMPARE(p->panel().code(address), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 159, 160, 159})[address]);
    // Side by side: both were programmed within the same second and a half.
    QVERIFY(qAbs(a->received().last().atMs - b->received().last().atMs) < 500);
}

// other.kdc differs from the panel at SW5 (panel 25, file 26) and at SW10 (panel 158, file 160).
// The three verifies run at once, the b one with --json and the c one as text.
void TestKdrPanel::verifyFindsTheDifferences()
{
    writeFile(QStringLiteral("same.kdc"), kdcLine("COACH", {13, 160, 159, 0, 25, 99, 150, 42, 7, 158}));
    writeFile(QStringLiteral("other.kdc"), kdcLine("COACH", {13, 160, 159, 0, 26, 99, 150, 42, 7, 160}));
    auto a = panel(QStringLiteral("a")), b = panel(QStringLiteral("b")), c = panel(QStringLiteral("c"));
    const QList<Run> runs = runAll({
        {QStringLiteral("verify"), path(QStringLiteral("same.kdc")), QStringLiteral("--port"),
         path(QStringLiteral("a"))},
        {QStringLiteral("verify"), path(QStringLiteral("other.kdc")), QStringLiteral("--port"),
         path(QStringLiteral("b")), QStringLiteral("--json")},
        {QStringLiteral("verify"), path(QStringLiteral("other.kdc")), QStringLiteral("--port"),
         path(QStringLiteral("c"))},
    });
    QCOMPARE(runs[0].status, 0);
    QVERIFY(runs[0].out.endsWith("THE SWITCH PANEL MATCHES THE FILE\n"));

    // Differences give status 1. Switches are numbered from 1, so list indexes 4 and 9 are
    // reported as 5 and 10. "codes" holds what the panel gave: 25 at index 4, not the file's 26.
    QCOMPARE(runs[1].status, 1);
    const QJsonObject object = QJsonDocument::fromJson(runs[1].out).object();
    QCOMPARE(object.value(QStringLiteral("differences")).toArray(), QJsonArray({5, 10}));
    QCOMPARE(object.value(QStringLiteral("codes")).toArray().at(4).toInt(), 25);
    QCOMPARE(object.value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(object.value(QStringLiteral("status")).toString(),
             QStringLiteral("THE SWITCH PANEL DIFFERS FROM THE FILE AT 2 SWITCHES"));
    QVERIFY(
        runs[2].out.startsWith("SW5   panel C  6  (25)  file C  7  (26)\nSW10  panel P  9  (158)  file N/A  (160)\n"));
}

void TestKdrPanel::exitStatusesFromTheirCauses()
{
    // Several ports, each failing its own way; each reported, the highest status wins.
    PanelFaults silent, junk, pulled;
    silent.silent = true;
    // Key 3 is the fourth address, so the junk reply lands at SW4, as the expected message says.
    junk.readReplyAt.insert(3, "XYZZY");
    pulled.hangUpAfterCommands = 6; // the greeting and SW1 to SW5's reads
    auto good = panel(QStringLiteral("good")), mute = panel(QStringLiteral("mute"), silent),
         noisy = panel(QStringLiteral("noisy"), junk), unplugged = panel(QStringLiteral("unplugged"), pulled);
    struct Case {
        QString port;
        int status;
        QByteArray message;
    };
    // Expected status per cause: 0 success, 3 a port that cannot be opened, 4 no answer, 5 bad
    // data or a lost connection. A failure prints "kdr-panel: ", the port and the text given here.
    const Case cases[] = {
        {path(QStringLiteral("good")), 0, {}},
        {path(QStringLiteral("missing")), 3, ": could not open: no such port"},
        {path(QStringLiteral("mute")), 4, ": the panel did not answer"},
        {path(QStringLiteral("noisy")), 5, ": bad switch panel data at SW4"},
        {path(QStringLiteral("unplugged")), 5, ": the connection was lost at SW5"},
    };
    // alone holds five single-port reads run side by side. all is one read over the same five
    // ports, in the same order, with --json.
    QList<QStringList> alone;
    QStringList all{QStringLiteral("read"), QStringLiteral("--json")};
    for (const Case &c : cases) {
        alone << QStringList{QStringLiteral("read"), QStringLiteral("--port"), c.port};
        all << QStringLiteral("--port") << c.port;
    }
    const QList<Run> runs = runAll(alone);
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(runs[i].status == cases[i].status, qPrintable(cases[i].port));
        QCOMPARE(runs[i].err, cases[i].message.isEmpty()
                                  ? QByteArray()
                                  : "kdr-panel: " + cases[i].port.toLocal8Bit() + cases[i].message + "\n");
    }
    // The earlier run left this simulator hung up, and plugIn must succeed before the combined
    // read can open it again. The combined read then expects the same failure at SW5.
    QVERIFY(unplugged->plugIn());
    const Run together = run(all);
    // The combined status is the highest of 0, 3, 4, 5 and 5. Lines follow port order, so lines[3]
    // is the noisy port, whose SW4 code is null, and lines[4] is the unplugged one. Standard error
    // gets one line for each of the four failing ports.
    QCOMPARE(together.status, 5);
    const QList<QByteArray> lines = together.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(QJsonDocument::fromJson(lines[0]).object().value(QStringLiteral("ok")).toBool(), true);
    QCOMPARE(QJsonDocument::fromJson(lines[3]).object().value(QStringLiteral("codes")).toArray().at(3), QJsonValue());
    QCOMPARE(QJsonDocument::fromJson(lines[4]).object().value(QStringLiteral("failedSwitch")).toInt(), 5);
    QCOMPARE(together.err.count('\n'), 4);

    // A name without a "/" is a device in /dev, and the message says which was tried.
    const Run bare = run({QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("kdr-no-such-port")});
    QCOMPARE(bare.status, 3);
    QCOMPARE(bare.err, "kdr-panel: kdr-no-such-port: could not open /dev/kdr-no-such-port: no such port\n");

    // --output with nothing after it is a usage error: status 2 and a pointer to --help.
    const Run usage = run({QStringLiteral("read"), QStringLiteral("--output")});
    QCOMPARE(usage.status, 2);
    QCOMPARE(usage.err, "kdr-panel: --output needs a FILE\nTry 'kdr-panel --help'.\n");

    // The panel inside the program answers like a good one, and replaces the ports.
    const Run simulated = run({QStringLiteral("read"), QStringLiteral("--simulated-panel")});
    QVERIFY2(simulated.status == 0, simulated.out + simulated.err);
    QVERIFY(simulated.out.startsWith("SW1   A  1  (0)\nSW2   B  4  (13)\n"));
    const Run both = run({QStringLiteral("read"), QStringLiteral("--simulated-panel"), QStringLiteral("--port"),
                          path(QStringLiteral("good"))});
    // Asking for the built-in panel and a real port together is a usage error, status 2.
    QCOMPARE(both.status, 2);
    QVERIFY(both.err.startsWith("kdr-panel: --simulated-panel takes the place of --port\n"));
}

void TestKdrPanel::badFileSendsNothing()
{
    auto a = panel(QStringLiteral("a"));
    // Five fields: the name and two designation/code pairs, against the 22 of a full line.
    writeFile(QStringLiteral("short.kdc"), "\"COACH\",\"\",1,\"\",2\r\n");
    // Field 1 is the name and SWn's code is field 2n + 1, so SW5's -5 is field 11. Codes must lie
    // from 0 to 160.
    writeFile(QStringLiteral("negative.kdc"), kdcLine("COACH", {1, 2, 3, 4, -5, 6, 7, 8, 9, 10}));
    const Run shortFile = run({QStringLiteral("write"), path(QStringLiteral("short.kdc")), QStringLiteral("--port"),
                               path(QStringLiteral("a"))});
    QCOMPARE(shortFile.status, 2);
    QCOMPARE(shortFile.err, "kdr-panel: " + path(QStringLiteral("short.kdc")).toLocal8Bit() +
                                ": could not read: not a configuration file: line has 5 fields, expected 22\n");
    const Run incomplete = run({QStringLiteral("write"), path(QStringLiteral("negative.kdc")), QStringLiteral("--port"),
                                path(QStringLiteral("a"))});
    QCOMPARE(incomplete.status, 2);
    QVERIFY(incomplete.err.endsWith(": could not read: not a configuration file: field 11 (SW5's code) is -5, "
                                    "outside 0 to 160\n"));
    // Both files are refused while loading, so the panel never heard a single command.
    QVERIFY(a->received().isEmpty());
}

void TestKdrPanel::resultsThatCannotBeWrittenFail()
{
    auto a = panel(QStringLiteral("a"));
    const QString port = path(QStringLiteral("a"));
    // Where the reading cannot be saved is found before a byte is sent.
    QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.kdc"))).constData(), 0600) == 0);
    // A read-only file (refused to whoever is not root), a name that gives no panel
    // name, a link into a folder that is gone.
    writeFile(QStringLiteral("read-only.kdc"), "old");
    // Readable by owner and others only, so opening it for writing fails for anyone but root.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("read-only.kdc")), QFile::ReadOwner | QFile::ReadOther));
    QVERIFY(QFile::link(path(QStringLiteral("gone/coach.kdc")), path(QStringLiteral("dangling.kdc"))));
    // The folder is opened to everyone so that user 65534 can reach the files when this test runs
    // as root. Otherwise each case would fail on the folder rather than on the file being tested.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    // Root may write read-only files, so under root every kdr-panel here runs through setpriv as
    // uid and gid 65534 with no supplementary groups.
    const QStringList asSomeone = ::geteuid() == 0
                                      ? QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                                    QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}
                                      : QStringList{};
    // Each output must be refused with status 2 and its reason: a FIFO, a path in a folder that
    // does not exist, a read-only file, a name with an empty base, and a link into a missing
    // folder.
    for (const auto &[output, why] : {std::pair{path(QStringLiteral("fifo.kdc")), "it is not a regular file"},
                                      std::pair{path(QStringLiteral("missing/coach.kdc")), "does not exist"},
                                      std::pair{path(QStringLiteral("read-only.kdc")), "the file is read-only"},
                                      std::pair{path(QStringLiteral(".kdc")), "gives no panel name (use --name)"},
                                      std::pair{path(QStringLiteral("dangling.kdc")), "does not exist"}}) {
        QProcess program;
        const QStringList line = asSomeone + QStringList{QStringLiteral(KDR_BIN_DIR "/kdr-panel"),
                                                         QStringLiteral("read"),
                                                         QStringLiteral("--port"),
                                                         port,
                                                         QStringLiteral("--output"),
                                                         output};
        program.start(line.first(), line.mid(1));
        QVERIFY(program.waitForFinished(10000));
        const QByteArray err = program.readAllStandardError();
        QCOMPARE(program.exitCode(), 2);
        QVERIFY2(err.startsWith("kdr-panel: " + output.toLocal8Bit() + ": cannot save there: ") && err.contains(why),
                 err.constData());
    }
    // The port was never written to in any of the five cases, and the FIFO was not replaced by a
    // regular file.
    QVERIFY(a->received().isEmpty());
    QVERIFY(QFileInfo(path(QStringLiteral("fifo.kdc"))).isFile() == false);

    // Usage: one --output, one session per device however it is named.
    QVERIFY(QFile::link(port, path(QStringLiteral("again"))));
    // Two --output options are a usage error.
    QCOMPARE(run({QStringLiteral("read"), QStringLiteral("--output"), QStringLiteral("x.kdc"),
                  QStringLiteral("--output"), QStringLiteral("y.kdc"), QStringLiteral("--port"), port})
                 .status,
             2);
    // Both names lead to one device, so kdr-panel refuses to open two sessions on it.
    const Run same = run({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("--port"),
                          path(QStringLiteral("again"))});
    QCOMPARE(same.status, 2);
    QVERIFY(same.err.contains("is the same port as"));

    // Standard output that takes nothing is a failure, not a success nobody sees.
    writeFile(QStringLiteral("evil.kdc"), kdcLine("\x1b]0;X\x07\rSW1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Every write to /dev/full fails, so show cannot put out its text. That is status 6, with a
    // message naming standard output.
    QProcess full;
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"), {QStringLiteral("show"), path(QStringLiteral("evil.kdc"))});
    QVERIFY(full.waitForFinished(10000));
    QCOMPARE(full.exitCode(), 6);
    QVERIFY(full.readAllStandardError().startsWith("kdr-panel: standard output: could not write: "));

    // What a file holds reaches the terminal escaped.
    const Run shown = run({QStringLiteral("show"), path(QStringLiteral("evil.kdc"))});
    QCOMPARE(shown.status, 0);
    QVERIFY2(shown.out.startsWith("PANEL NAME  \\x1b]0;X\\x07\\x0dSW1\nSW1   \"\"  A  2  (1)\n"), shown.out);
    // So does the port named in a status line and a file's name in a load error.
    const Run badPort = run({QStringLiteral("read"), QStringLiteral("--port"), path(QStringLiteral("x\x1b[2J"))});
    QCOMPARE(badPort.status, 3);
    QVERIFY2(badPort.out.contains("/x\\x1b[2J COULD NOT BE OPENED") && !badPort.out.contains('\x1b'), badPort.out);
    QVERIFY(!badPort.err.contains('\x1b'));
    // A file name with ESC and BEL must reach the load error escaped too.
    QVERIFY(!run({QStringLiteral("show"), path(QStringLiteral("\x1b]0;X\x07.kdc"))}).err.contains('\x1b'));
    // A name longer than the window takes is said to be cut.
    writeFile(QStringLiteral("long.kdc"), kdcLine("THIRTEENCHARS", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // THIRTEENCHARS is 13 characters, one over the 12 kept, so show names the cut form
    // THIRTEENCHAR.
    QVERIFY(run({QStringLiteral("show"), path(QStringLiteral("long.kdc"))})
                .out.startsWith("PANEL NAME  THIRTEENCHARS\nTHE PANEL NAME IS LONGER THAN 12 CHARACTERS: IT OPENS AS "
                                "\"THIRTEENCHAR\"\n"));
}

void TestKdrPanel::signalsStopEveryPort()
{
    writeFile(QStringLiteral("coach.kdc"), kdcLine("COACH", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Ctrl+C, and a hang-up as a dropped SSH session sends it.
    for (const auto &[number, status] : {std::pair{SIGINT, 130}, std::pair{SIGHUP, 129}}) {
        // Fresh panels each round, so the second signal meets panels that heard nothing from the
        // first.
        auto a = panel(QStringLiteral("a")), b = panel(QStringLiteral("b"));
        // The panel clock's milliseconds when the signal was sent, or -1 if it never was.
        qint64 signalledAt = -1;
        // Both ports get the same file, and only a's replies decide when to signal. Structured
        // bindings cannot be captured by a lambda before C++20, which is why number is copied into
        // signal.
        const Run r =
            run({QStringLiteral("write"), path(QStringLiteral("coach.kdc")), QStringLiteral("--port"),
                 path(QStringLiteral("a")), QStringLiteral("--port"), path(QStringLiteral("b"))},
                [&, signal = number](QProcess &program) {
                    // Half-way through the writes, in a pause between two steps.
                    connect(a.get(), &PtyPanel::replied, &program, [&, signal](const QByteArray &reply) {
                        // The signal goes once: on the first reply from a after its ninth command,
                        // while a has had a single "A", and only if that reply is not "D000D".
                        if (signalledAt < 0 && a->countOf("A") == 1 && a->commands().size() == 9 && reply != "D000D") {
                            signalledAt = a->elapsedMs();
                            ::kill(pid_t(program.processId()), signal);
                        }
                    });
                });
        QVERIFY(signalledAt >= 0);
        // The exit status is 128 plus the signal's number: 130 for SIGINT, 129 for SIGHUP.
        QCOMPARE(r.status, status);
        // Nothing went out after the signal, on either port.
        QSignalSpy late(a.get(), &PtyPanel::commandReceived);
        QVERIFY(!late.wait(200));
        // Each port's last command arrived no later than 20 ms after the signal.
        for (PtyPanel *p : {a.get(), b.get()})
            QVERIFY2(p->received().last().atMs <= signalledAt + 20,
                     qPrintable(QString::number(p->received().last().atMs - signalledAt)));
        // Neither port heard as many as 23 commands.
        QVERIFY(a->commands().size() < 23 && b->commands().size() < 23);
        QVERIFY(r.err.contains(": stopped\n"));
        // Status lines say STOPPED, never FAILURE.
        QVERIFY2(r.out.contains("STOPPED\n") && !r.out.contains("FAILURE"), r.out);
    }
}

void TestKdrPanel::sheetsAndFinding()
{
    // The sheet of a file: every designation and assignment in its text, the panel's
    // face drawn on a page of the country's paper, a small file.
    writeFile(QStringLiteral("sample.kdc"),
              "\"COACH\",\"PORCH LIGHT\",13,\"AWNING\",160,\"PUMP\",159,\"STEP\",0,\"\",25,"
              "\"HEATER\",99,\"\",150,\"FAN\",42,\"TV\",7,\"\",158,159\r\n");
    // LC_ALL picks the paper size that pdfinfo reports: letter (612 x 792 points) for the US
    // locale and A4 (595 x 842) for the German one.
    for (const auto &[locale, paper] : {std::pair{"en_US.UTF-8", "612 x 792"}, std::pair{"de_DE.UTF-8", "595 x 842"}}) {
        QProcess sheet;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR")); // no notes of Qt's for developers
        sheet.setProcessEnvironment(environment);
        sheet.start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"),
                    {QStringLiteral("sheet"), path(QStringLiteral("sample.kdc")), QStringLiteral("--output"),
                     path(QStringLiteral("s.pdf"))});
        QVERIFY(sheet.waitForFinished(10000));
        QCOMPARE(sheet.exitCode(), 0);
        QCOMPARE(sheet.readAllStandardError(), QByteArray());
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path(QStringLiteral("s.pdf"))});
        QVERIFY(info.waitForFinished(10000));
        QVERIFY2(info.readAllStandardOutput().contains(paper), locale);
    }
    // The last sheet made, the A4 one, must stay under 300 KiB.
    QVERIFY(QFileInfo(path(QStringLiteral("s.pdf"))).size() < 300 * 1024);
    // pdftotext -layout separates columns with spaces, and simplified() turns each run of
    // whitespace into one space. A table row therefore reads "SW1 B 4 13 PORCH LIGHT".
    const auto wordsOf = [](const QString &pdf) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished(10000);
        return QString::fromUtf8(text.readAllStandardOutput()).simplified();
    };
    const QString words = wordsOf(path(QStringLiteral("s.pdf")));
    for (const char *expected :
         {"PANEL NAME COACH", "FILE sample.kdc", "PORCH LIGHT", "SW1 B 4 13 PORCH LIGHT", "SW2 N/A 160 AWNING",
          "SW3 BL/MR 159 PUMP", "SW6 J 10 99 HEATER", "SW10 P 9 158", "TECHNICIAN", "DATE"})
        QVERIFY2(words.contains(QLatin1String(expected)), expected);
    // pdftoppm at 40 dpi writes the first page as page-1.png.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                              path(QStringLiteral("s.pdf")), path(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(10000));
    const QImage page(path(QStringLiteral("page-1.png")));
    QVERIFY(!page.isNull());
    // Counts pixels whose red is within 5 of 96 and green within 5 of 94, ignoring blue. More than
    // an eighth of the page must be that grey.
    int face = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            face += qAbs(qRed(page.pixel(x, y)) - 96) < 6 && qAbs(qGreen(page.pixel(x, y)) - 94) < 6;
    QVERIFY2(face > page.width() * page.height() / 8, qPrintable(QString::number(face))); // the face's grey

    // A reading's sheet is the sheet of the file the reading saved, under its name.
    const auto reading = panel(QStringLiteral("reading"), {});
    // One read saves porch.kdc and makes read.pdf in the same run. A second run then makes
    // saved.pdf from porch.kdc alone.
    QCOMPARE(run({QStringLiteral("read"), QStringLiteral("--port"), reading->devicePath(), QStringLiteral("--output"),
                  path(QStringLiteral("porch.kdc")), QStringLiteral("--sheet"), path(QStringLiteral("read.pdf"))})
                 .status,
             0);
    QCOMPARE(run({QStringLiteral("sheet"), path(QStringLiteral("porch.kdc")), QStringLiteral("--output"),
                  path(QStringLiteral("saved.pdf"))})
                 .status,
             0);
    // Each sheet has a MADE stamp of two words that differs between runs. With it removed, the two
    // texts must be equal.
    const QRegularExpression made(QStringLiteral("MADE \\S+ \\S+"));
    // The panel name porch comes from the saved file's base name.
    QVERIFY(wordsOf(path(QStringLiteral("read.pdf"))).contains(QStringLiteral("PANEL NAME porch")));
    QCOMPARE(wordsOf(path(QStringLiteral("read.pdf"))).remove(made),
             wordsOf(path(QStringLiteral("saved.pdf"))).remove(made));

    // Finding the panel: eight ports greeted at once, one answers; the others hear
    // nothing but handshakes.
    std::vector<std::unique_ptr<PtyPanel>> ports;
    PanelFaults silent;
    silent.silent = true;
    QStringList arguments{QStringLiteral("find")};
    // Port find5 is the only one without the silent fault.
    for (int i = 0; i < 8; ++i) {
        ports.push_back(panel(QStringLiteral("find%1").arg(i), i == 5 ? PanelFaults{} : silent));
        arguments << QStringLiteral("--port") << path(QStringLiteral("find%1").arg(i));
    }
    const Run found = run(arguments);
    QCOMPARE(found.status, 0);
    QVERIFY(found.out.endsWith("SWITCH PANEL FOUND ON " + path(QStringLiteral("find5")).toUtf8() + "\n"));
    qint64 firstGreeted = std::numeric_limits<qint64>::max(), lastGreeted = 0;
    // Every command heard is "A". The answering port heard one, and each silent port six.
    for (int i = 0; i < 8; ++i) {
        const QList<QByteArray> heard = ports[size_t(i)]->commands();
        QVERIFY(std::all_of(heard.begin(), heard.end(), [](const QByteArray &c) { return c == "A"; }));
        QCOMPARE(heard.size(), i == 5 ? 1 : 6);
        // Tracks the earliest and the latest first command over the eight ports.
        firstGreeted = std::min(firstGreeted, ports[size_t(i)]->received().first().atMs);
        lastGreeted = std::max(lastGreeted, ports[size_t(i)]->received().first().atMs);
    }
    // At once, not one after the other (which would take six ticks a silent port).
    QVERIFY2(lastGreeted - firstGreeted < 500, qPrintable(QString::number(lastGreeted - firstGreeted)));
    // With find5 hung up, no port answers: status 4, the same as a read with no answer.
    ports[5]->hangUp();
    const Run none = run(arguments);
    QCOMPARE(none.status, 4);
    QVERIFY2(none.out.endsWith("NO SWITCH PANEL ANSWERED ON 8 PORTS\n"), none.out);
}

void TestKdrPanel::findWithoutPortsEndsAtOnce()
{
    // A computer that lists no serial port (no adapter plugged in, a container).
    kdr::cli::CliRequest request;
    request.command = kdr::cli::Command::Find;
    kdr::cli::CliProgram program(request);
    // Replaces the system's list of serial ports with an empty one.
    program.setPortLister([] { return QList<kdr::SerialPortDescription>{}; });
    // If the program never ends the loop, exit(-1) ends it after 10 s, so a hang fails the
    // comparison instead of stalling the run.
    QTimer endless;
    endless.setSingleShot(true);
    connect(&endless, &QTimer::timeout, QCoreApplication::instance(), [] { QCoreApplication::exit(-1); });
    endless.start(10000);
    QElapsedTimer clock;
    clock.start();
    program.start();
    // exec returns the code passed to QCoreApplication::exit, so 3 must be the program's own
    // ending, and it must come within a second.
    QCOMPARE(QCoreApplication::exec(), 3);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestKdrPanel::sheetsNeverReplaceAConfiguration()
{
    // The configuration a sheet is made of, under every name it has, and a file that is
    // no earlier sheet, stay as they are; an earlier sheet is replaced.
    const QByteArray coach = kdcLine("COACH", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    writeFile(QStringLiteral("coach.kdc"), coach);
    writeFile(QStringLiteral("notes.txt"), "call the owner\n");
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
    QVERIFY(QFile::link(path(QStringLiteral("coach.kdc")), path(QStringLiteral("link.kdc"))));
    // Refused outputs: the configuration by its own name, through sub/.., and through a link, plus
    // a file that is no earlier sheet.
    const struct {
        QString output;
        QByteArray why;
    } refused[] = {
        {path(QStringLiteral("coach.kdc")), "it is the configuration file"},
        {path(QStringLiteral("sub/../coach.kdc")), "it is the configuration file"},
        {path(QStringLiteral("link.kdc")), "it is the configuration file"},
        {path(QStringLiteral("notes.txt")), "it is no configuration sheet, and only an earlier configuration sheet is "
                                            "replaced"},
    };
    // Each must give status 2 and "cannot make the sheet there:" followed by its reason.
    for (const auto &r : refused) {
        const Run made =
            run({QStringLiteral("sheet"), path(QStringLiteral("coach.kdc")), QStringLiteral("--output"), r.output});
        QCOMPARE(made.status, 2);
        QCOMPARE(made.err, "kdr-panel: " + r.output.toUtf8() + ": cannot make the sheet there: " + r.why + "\n");
    }
    // After the four refusals the configuration still holds exactly the bytes written.
    QFile kept(path(QStringLiteral("coach.kdc")));
    QVERIFY(kept.open(QIODevice::ReadOnly) && kept.readAll() == coach);
    // The second run replaces the sheet the first one made.
    for (int time = 0; time < 2; ++time) // made, then made again over itself
        QCOMPARE(run({QStringLiteral("sheet"), path(QStringLiteral("coach.kdc")), QStringLiteral("--output"),
                      path(QStringLiteral("coach.pdf"))})
                     .status,
                 0);

    // A reading's sheet is never its own file: refused before the port is opened.
    auto a = panel(QStringLiteral("a"));
    // The same path is given to --output and --sheet.
    const Run read = run({QStringLiteral("read"), QStringLiteral("--port"), a->devicePath(), QStringLiteral("--output"),
                          path(QStringLiteral("a.kdc")), QStringLiteral("--sheet"), path(QStringLiteral("a.kdc"))});
    QCOMPARE(read.status, 2);
    QVERIFY(read.err.endsWith(": cannot make the sheet there: it is the file the reading is saved in\n"));
    // Refused before the port was used, and nothing was saved.
    QVERIFY(a->received().isEmpty());
    QVERIFY(!QFile::exists(path(QStringLiteral("a.kdc"))));
}

void TestKdrPanel::theRecordSurvivesDamageAndHostileLines()
{
    // A record whose last line a power cut left half written, then zero bytes: the next
    // write's entries start on a line of their own, and log shows every entry,
    // naming each damaged line.
    const QString record = path(QStringLiteral("cut.jsonl"));
    writeFile(QStringLiteral("coach.kdc"), kdcLine("COACH", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    auto a = panel(QStringLiteral("a"));
    // The same write goes three times to the same record.
    const QStringList write{QStringLiteral("write"), path(QStringLiteral("coach.kdc")), QStringLiteral("--port"),
                            a->devicePath(),         QStringLiteral("--log"),           record};
    QCOMPARE(run(write).status, 0);
    QFile file(record);
    // Appends the start of an entry with no line end, as a cut write would leave it.
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"time\":\"2026-12-1");
    file.close();
    QCOMPARE(run(write).status, 0);
    QVERIFY(file.open(QIODevice::Append));
    // Appends 512 zero bytes, again with no line end.
    file.write(QByteArray(512, '\0'));
    file.close();
    QCOMPARE(run(write).status, 0);
    const Run log = run({QStringLiteral("log"), record});
    QCOMPARE(log.status, 0);
    QCOMPARE(log.out.count(" SWITCH PANEL HAS BEEN PROGRAMMED "), 3);
    QCOMPARE(log.err, "kdr-panel: " + record.toUtf8() + ": line 3 is left out: it is no record entry\n" +
                          "kdr-panel: " + record.toUtf8() +
                          ": line 6 is left out: it holds only zero bytes (what a power cut may leave)\n");
    // A file with no entry at all is refused; its line end is a line end.
    const Run none = run({QStringLiteral("log"), path(QStringLiteral("coach.kdc"))});
    // The configuration file is refused as a record, status 2. Its CRLF must not show up as an
    // escaped \x0a.
    QCOMPARE(none.status, 2);
    QVERIFY(none.err.endsWith(": not a production record: no line is a record entry\n"));
    QVERIFY(!none.err.contains("\\x0a"));

    // A reading's entries name the panel its file does.
    QCOMPARE(run({QStringLiteral("read"), QStringLiteral("--port"), a->devicePath(), QStringLiteral("--output"),
                  path(QStringLiteral("porch.kdc")), QStringLiteral("--log"), path(QStringLiteral("read.jsonl"))})
                 .status,
             0);
    // The read's entry names porch, taken from porch.kdc.
    QVERIFY(run({QStringLiteral("log"), path(QStringLiteral("read.jsonl"))}).out.contains(" read     porch "));

    // A line of 100 MB is refused in bounded memory; a hostile panel name reaches a
    // terminal escaped, also as CSV, and a file or a pipe as it is.
    QVERIFY(file.open(QIODevice::Append));
    file.write(Record::line([] {
        RecordEntry e = Record::stamped(QStringLiteral("read"), QStringLiteral("COM3"));
        e.panelName = QStringLiteral("\x1b]0;X\x07");
        return e;
    }()));
    // Written a piece at a time: a forked child counts what this program holds.
    file.write("{\"panelName\":\"");
    for (int megabyte = 0; megabyte < 100; ++megabyte)
        file.write(QByteArray(1024 * 1024, 'X'));
    file.write("\"}\n");
    file.close();
    const Run big = run({QStringLiteral("log"), record, QStringLiteral("--csv")});
    QCOMPARE(big.status, 0);
    QVERIFY(big.err.endsWith(": line 10 is left out: it is longer than 64 KiB\n"));
    QVERIFY(big.out.contains("\x1b]0;X\x07"));
    // RUSAGE_CHILDREN covers the children this process has waited for, and ru_maxrss is the
    // largest one's peak in KiB on Linux. The bound is therefore 400 MiB, under four times the
    // line's size.
    rusage used{};
    QVERIFY(::getrusage(RUSAGE_CHILDREN, &used) == 0);
    // kB, of the largest child, also under the sanitizers: the line is never held
    // (held whole and parsed, it took 14 times its size, 1.4 GB).
    QVERIFY2(used.ru_maxrss < 400 * 1024, qPrintable(QString::number(used.ru_maxrss)));
    // script runs the command on a pseudo-terminal, writes its typescript to /dev/null and passes
    // the session's output to its own standard output. There the name must show escaped, with no
    // raw ESC.
    QProcess terminal;
    terminal.start(QStringLiteral("script"),
                   {QStringLiteral("-qec"),
                    QStringLiteral(KDR_BIN_DIR "/kdr-panel log %1 --csv 2>/dev/null").arg(record),
                    QStringLiteral("/dev/null")});
    QVERIFY(terminal.waitForFinished(20000));
    const QByteArray shown = terminal.readAllStandardOutput();
    QVERIFY2(shown.contains("\\x1b]0;X\\x07") && !shown.contains('\x1b'), shown.right(400));
}

void TestKdrPanel::aNearlyFullDiskIsSaidAsItIs()
{
    // A small disk with room for many entries takes them; one with less than 16 KiB
    // left is refused, and said as such, before a port is opened.
    if (::geteuid() != 0)
        QSKIP("mounting a small disk needs root");
    writeFile(QStringLiteral("coach.kdc"), kdcLine("COACH", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    auto a = panel(QStringLiteral("a"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("small")));
    // Each round uses a 64 KiB tmpfs. Filling 20 KiB leaves room and the write succeeds. Filling
    // 56 KiB leaves at most 8 KiB, under 16 KiB, so the write gives status 6.
    for (const auto &[filled, status] : {std::pair{20, 0}, std::pair{56, 6}}) {
        // unshare -m gives sh its own mount namespace, so the tmpfs over small exists only there
        // and ends with it, and each round starts on an empty disk. exec makes kdr-panel's status
        // the shell's.
        const QString script =
            QStringLiteral("mount -t tmpfs -o size=64k none %1 && dd if=/dev/zero of=%1/fill bs=1k "
                           "count=%2 2>/dev/null && exec %3 write %4 --port %5 --log %1/r.jsonl")
                .arg(path(QStringLiteral("small")))
                .arg(filled)
                .arg(QStringLiteral(KDR_BIN_DIR "/kdr-panel"), path(QStringLiteral("coach.kdc")), a->devicePath());
        // No arguments and no meanwhile: the whole command line is given to run().
        const Run r =
            run({}, {},
                {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        QVERIFY2(r.status == status, r.err);
        if (status)
            QVERIFY2(r.err.endsWith(": cannot keep the record there: less than 16 KiB free on " +
                                    path(QStringLiteral("small")).toUtf8() + "\n"),
                     r.err);
    }
    // Only the first round's write greeted the panel.
    QCOMPARE(a->countOf("A"), 1); // the refused write sent nothing
}

// QTEST_GUILESS_MAIN makes the QCoreApplication whose loop findWithoutPortsEndsAtOnce runs with
// exec.
QTEST_GUILESS_MAIN(TestKdrPanel)
#include "tst_kdr_panel.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' command lines, run as a person would run them.
#include <QProcess>
#include <QTest>

#include <tuple>

// Each test starts a built program from KDR_BIN_DIR as its own process and checks its exit code
// and what it writes to each stream.
class TestCommandLines : public QObject {
    Q_OBJECT
private slots:
    void windowProgramOptions_data();
    void windowProgramOptions();
    void argumentsThatAreNoTextAreRefused();
    void whatATerminalIsShown();
};

namespace {

// No display at all: what is tested here must answer before the window system is needed.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables, a program that reached for the window system before answering would
    // fail or hang, rather than answer.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

void TestCommandLines::windowProgramOptions_data()
{
    // stdoutStart only has to begin the output. stderrStart must match it exactly, and when it is
    // empty nothing at all may be written to stderr.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stdoutStart");
    QTest::addColumn<QString>("stderrStart");
    const QString usage = QStringLiteral("Usage: kdr-switch-panel [--port DEVICE] [FILE.kdc]");
    const QString kWindow = QStringLiteral("kdr-switch-panel");
    // A mistake is one line, and where help is; not the whole usage.
    const QString tryHelp = QStringLiteral("Try 'kdr-switch-panel --help'.\n");
    QTest::newRow("--help") << kWindow << QStringList{QStringLiteral("--help")} << 0 << usage << QString();
    QTest::newRow("--version") << kWindow << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("kdr-switch-panel " KDR_VERSION) << QString();
    // A mistake ends with status 2, while help and version end with 0.
    QTest::newRow("unknown option") << kWindow << QStringList{QStringLiteral("--colour")} << 2 << QString()
                                    << QStringLiteral("kdr-switch-panel: unknown option '--colour'\n") + tryHelp;
    QTest::newRow("--port without a device") << kWindow << QStringList{QStringLiteral("--port")} << 2 << QString()
                                             << QStringLiteral("kdr-switch-panel: --port needs a DEVICE\n") + tryHelp;
    QTest::newRow("two files") << kWindow << QStringList{QStringLiteral("a.kdc"), QStringLiteral("b.kdc")} << 2
                               << QString()
                               << QStringLiteral("kdr-switch-panel: only one file can be opened\n") + tryHelp;
    // The simulated window answers the same two, and takes nothing else.
    const QString simulated = QStringLiteral("kdr-switch-panel-simulated");
    QTest::newRow("simulated --help") << simulated << QStringList{QStringLiteral("--help")} << 0
                                      << QStringLiteral("Usage: kdr-switch-panel-simulated") << QString();
    QTest::newRow("simulated --version") << simulated << QStringList{QStringLiteral("--version")} << 0
                                         << QStringLiteral("kdr-switch-panel-simulated " KDR_VERSION) << QString();
    QTest::newRow("simulated file") << simulated << QStringList{QStringLiteral("a.kdc")} << 2 << QString()
                                    << QStringLiteral("kdr-switch-panel-simulated: unknown argument 'a.kdc'\n"
                                                      "Try 'kdr-switch-panel-simulated --help'.\n");
    // An option that takes one value is refused when given twice, rather than the first
    // one silently dropped; a value is asked for in words.
    const QString panel = QStringLiteral("kdr-panel");
    const QString panelHelp = QStringLiteral("Try 'kdr-panel --help'.\n");
    // Each value is valid alone; only the repeated --since is the mistake.
    QTest::newRow("--since twice") << panel << QStringList{QStringLiteral("log"),     QStringLiteral("a.jsonl"),
                                                           QStringLiteral("--since"), QStringLiteral("2026-12-10"),
                                                           QStringLiteral("--since"), QStringLiteral("2026-12-11")}
                                   << 2 << QString()
                                   << QStringLiteral("kdr-panel: --since is given twice\n") + panelHelp;
    QTest::newRow("--count without a number")
        << panel << QStringList{QStringLiteral("station"), QStringLiteral("a.kdc"), QStringLiteral("--count")} << 2
        << QString() << QStringLiteral("kdr-panel: --count needs a number\n") + panelHelp;
}

void TestCommandLines::windowProgramOptions()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrStart);
    QProcess running;
    running.setProcessEnvironment(withoutDisplay());
    // KDR_BIN_DIR comes from the build, as a string literal joined to "/" at compile time.
    running.start(QStringLiteral(KDR_BIN_DIR "/") + program, arguments);
    // After 10 seconds the test fails, so a program that waits for a display or for input counts
    // as a failure here.
    QVERIFY(running.waitForFinished(10000));
    QCOMPARE(running.exitStatus(), QProcess::NormalExit);
    QCOMPARE(running.exitCode(), status);
    QVERIFY(QString::fromLocal8Bit(running.readAllStandardOutput()).startsWith(stdoutStart));
    const QString errors = QString::fromLocal8Bit(running.readAllStandardError());
    // On a failure, what the program actually wrote to stderr is shown.
    QVERIFY2(stderrStart.isEmpty() ? errors.isEmpty() : errors == stderrStart, qPrintable(errors));
}

void TestCommandLines::argumentsThatAreNoTextAreRefused()
{
    // A file name with a byte that is no text in UTF-8: converted, it would name another
    // file, so it is refused before anything is opened or saved.
    for (const auto &[program, arguments, position] :
         {std::tuple{"kdr-switch-panel", "", 1}, std::tuple{"kdr-panel", "show ", 2}}) {
        QProcess running;
        running.setProcessEnvironment(withoutDisplay());
        // A shell carries the raw byte, which a QString argument cannot. printf turns \377 into
        // one byte, and $0 is the program path given after the script. %1 is not quoted, so "show
        // " becomes a word of its own, and exec makes the exit code the program's.
        running.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("exec \"$0\" %1\"$(printf 'coach\\377.kdc')\"").arg(QLatin1String(arguments)),
                       QStringLiteral(KDR_BIN_DIR "/") + QLatin1String(program)});
        QVERIFY(running.waitForFinished(10000));
        QCOMPARE(running.exitCode(), 2);
        QCOMPARE(QString::fromLocal8Bit(running.readAllStandardError()),
                 QStringLiteral("%1: argument %2 is not valid text in this system's encoding\nTry '%1 --help'.\n")
                     .arg(QLatin1String(program))
                     .arg(position));
    }
}

void TestCommandLines::whatATerminalIsShown()
{
    // When output is given, stdout goes to that file. The result of waitForFinished is not
    // checked; the exit code and both streams come back as a tuple.
    const auto run = [](const char *program, const QStringList &arguments, const QString &output = {}) {
        QProcess running;
        running.setProcessEnvironment(withoutDisplay());
        if (!output.isEmpty())
            running.setStandardOutputFile(output);
        running.start(QStringLiteral(KDR_BIN_DIR "/") + QLatin1String(program), arguments);
        running.waitForFinished(10000);
        return std::tuple{running.exitCode(), running.readAllStandardOutput(), running.readAllStandardError()};
    };
    for (const char *program : {"kdr-panel", "kdr-switch-panel", "kdr-switch-panel-simulated"}) {
        // The usage fits a console of 80 columns.
        const auto [status, usage, none] = run(program, {QStringLiteral("--help")});
        QCOMPARE(status, 0);
        // The lengths are counted in bytes, and 79 leaves the 80th column free.
        for (const QByteArray &line : usage.split('\n'))
            QVERIFY2(line.size() <= 79, line.constData());
        // Help and version that reach nobody are no success.
        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
            // Every write to /dev/full fails, so help and version must end with status 6 and say
            // so on stderr.
            const auto [full, out, err] = run(program, {option}, QStringLiteral("/dev/full"));
            QCOMPARE(full, 6);
            QVERIFY2(err.contains(": standard output: could not write: "), err.constData());
        }
    }
    // Each command's example is its own.
    QVERIFY(std::get<1>(run("kdr-panel", {QStringLiteral("--help")}))
                .contains("ones a panel answers on; --port names the "
                          "ports to greet\n           kdr-panel find\n"));
    // What was given comes back escaped: no escape sequence, no reordered text.
    const auto [status, out, err] = run("kdr-panel", {QStringLiteral("re\x1b]0;X\x07\u202eda")});
    QCOMPARE(status, 2);
    QCOMPARE(err, "kdr-panel: unknown command 're\\x1b]0;X\\x07\\u202eda'\nTry 'kdr-panel --help'.\n");
}

// The test itself makes no application with a window system, so it runs without a display too.
QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_command_lines.moc"

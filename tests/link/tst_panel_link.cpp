// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PanelPort.h"
#include "link/PanelProtocol.h"
#include "link/PanelReply.h"
#include "link/TickWaiter.h"
#include "link/WireTrace.h"

#include "Pacing.h"
#include "PtyPanel.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kdr;
using namespace kdr::sim;

namespace {

// The tool's side of one cable to a simulated panel over a pseudo-terminal.
struct Link {
    // Members are built in declaration order, not in the order of this list, so the panel exists
    // before the port asks for its device path, and the state and port exist before the waiter and
    // protocol bind to them; reordering the fields would hand those constructors unbuilt objects.
    explicit Link(PanelFaults faults = {})
        : panel(std::move(faults)), port(panel.devicePath()), waiter(state, port), protocol(state, port, waiter)
    {
        // The result of open is not checked here; tests that expect an open to fail build their
        // own PanelPort instead of a Link.
        port.open(kPanelLineSettings);
    }

    // The far end of the pseudo-terminal, with the given faults applied; tests read its command
    // log and stored codes.
    PtyPanel panel;
    // Shared by the waiter and the protocol: timer_flag, error_flag, A, address_l and data_l are
    // read and set through it, so tests preset and inspect them here.
    WorkingState state;
    PanelPort port;
    TickWaiter waiter;
    PanelProtocol protocol;
};

} // namespace

// Each private slot runs as one test case; a slot ending in _data supplies the rows for the slot
// of the same name without it.
class TestPanelLink : public QObject {
    Q_OBJECT
private slots:
    void valueRule_data();
    void valueRule();
    void onlyNumbersAreReadings_data();
    void onlyNumbersAreReadings();

    void tickNeverComesEarly();
    void waitEndsOnFiveBytesOrTheTick();
    void bytesAlreadyWaitingCountTowardsTheNextWait();

    void handshakeFirstAnswer();
    void handshakeSilentPanel();
    void handshakeWrongBytesSendsOnce();
    void handshakeAnswerOnlyToFourth();
    void handshakeTwoAcknowledgementsFail();
    void handshakeCompletedWithTheTickFails();

    void framesAreByteExact();
    void writeVerifies_data();
    void writeVerifies();
    void readValues_data();
    void readValues();
    void hangUpMidWaitEndsTheWait();
    void portThatCannotOpen();
    void portOpenFailuresSayWhy();
    void wireTraceShowsEveryByte();
    void lineIsEmptiedWhenThePortOpens();
};

// Each reply is read as tenths and rounded half to even into a 16-bit code: "1505" is 150.5 and
// gives 150, "1515" is 151.5 and gives 152, and "327675" is 32767.5, which rounds to 32768, so it
// is clamped to 32767 and flagged outside, while "327674" is not.
void TestPanelLink::valueRule_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("outside");
    QTest::newRow("1500") << QByteArray("1500") << 150 << false;
    QTest::newRow("leading zero") << QByteArray("01500") << 150 << false;
    QTest::newRow("half to even down") << QByteArray("1505") << 150 << false;
    QTest::newRow("half to even up") << QByteArray("1515") << 152 << false;
    QTest::newRow("159.5 to 160") << QByteArray("1595") << 160 << false;
    QTest::newRow("blanks skipped") << QByteArray("  1230") << 123 << false;
    // A letter before the digits gives 0 without the outside flag, and digits followed by junk
    // keep the value read so far: "0160D" gives 16.
    QTest::newRow("letter first") << QByteArray("X1234") << 0 << false;
    QTest::newRow("trailing junk") << QByteArray("0160D") << 16 << false;
    QTest::newRow("negative") << QByteArray("-0100") << -10 << false;
    QTest::newRow("largest") << QByteArray("327674") << 32767 << false;
    QTest::newRow("beyond 16 bits") << QByteArray("327675") << 32767 << true;
    QTest::newRow("40 digits") << QByteArray(40, '9') << 32767 << true;
    QTest::newRow("far below") << QByteArray("-999999") << -32768 << true;
}

// Only the conversion is checked here; no port or panel is involved.
void TestPanelLink::valueRule()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QFETCH(bool, outside);
    const ReplyValue v = ConvertReply(reply);
    QCOMPARE(int(v.code), code);
    QCOMPARE(v.outside16Bit, outside);
}

// Accepted replies may have leading blanks, a sign, one decimal point and trailing blanks or a
// line end; a letter anywhere, an inner blank, a second point, a sign and point without digits, or
// only blanks are rejected.
void TestPanelLink::onlyNumbersAreReadings_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("numeric");
    for (const char *good : {"01500", " 1500", "-0010", "+0150", "1505.", "150.5", "1500\r", "1500\r\n", "1500  "})
        QTest::newRow(good) << QByteArray(good) << true;
    for (const char *bad : {"XYZZY", "D000D", "xx1500", "15 00", "1.5.0", "-.", "  ", "1500D"})
        QTest::newRow(bad) << QByteArray(bad) << false;
    // The explicit size keeps the zero byte and the bytes after it, which the plain char pointer
    // constructor would cut off at the zero.
    QTest::newRow("zero byte inside") << QByteArray("015\0000", 6) << false;
}

void TestPanelLink::onlyNumbersAreReadings()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, numeric);
    QCOMPARE(IsNumericReply(reply), numeric);
}

// With a silent panel every wait can only end on the tick, so each of the six measured waits must
// pass the pacing check against 100 ms; pacingProblem returns an empty text when they all pass and
// the reason otherwise.
void TestPanelLink::tickNeverComesEarly()
{
    PanelFaults silent;
    silent.silent = true;
    Link link(silent);
    QList<qint64> waits;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        link.waiter.WaitOneTick();
        waits << clock.elapsed();
        QCOMPARE(link.state.timer_flag, 1);
        clock.restart();
        link.waiter.WaitForReply();
        waits << clock.elapsed();
        // WaitForReply ended on the tick alone: nothing came in and nothing is left to take.
        QCOMPARE(link.port.bytesWaiting(), 0);
        QCOMPARE(link.port.takeAll(), QByteArray());
    }
    const QString paced = pacingProblem(waits, 100);
    QVERIFY2(paced.isEmpty(), qPrintable(paced));
}

// A reply of five bytes ends the wait early with timer_flag left at 0; a reply of four bytes is
// not enough, so the wait runs to the tick and sets timer_flag.
void TestPanelLink::waitEndsOnFiveBytesOrTheTick()
{
    PanelFaults faults;
    faults.readReplyAt.insert(0, "0150");  // four bytes
    faults.readReplyAt.insert(1, "01500"); // five
    Link link(faults);

    // Address 1 answers with five bytes, so this wait must end well before the 100 ms tick.
    link.port.send(PanelProtocol::readCommand(1));
    QElapsedTimer clock;
    clock.start();
    link.waiter.WaitForReply();
    QVERIFY(clock.elapsed() < 100);
    QCOMPARE(link.state.timer_flag, 0);
    QCOMPARE(link.port.takeAll(), QByteArray("01500"));

    // Address 0 answers with only four bytes, so this wait must last the whole tick.
    link.port.send(PanelProtocol::readCommand(0));
    clock.restart();
    link.waiter.WaitForReply();
    QVERIFY(clock.elapsed() >= 100);
    QCOMPARE(link.state.timer_flag, 1);
    // The short reply is left in the port rather than consumed by the wait.
    QCOMPARE(link.port.bytesWaiting(), 4);
}

// WaitOneTick ignores bytes that arrive, but the next WaitForReply counts what is already waiting,
// so five bytes queued during the tick end that wait at once, in under 50 ms.
void TestPanelLink::bytesAlreadyWaitingCountTowardsTheNextWait()
{
    Link link;
    link.port.send(PanelProtocol::readCommand(2));
    link.waiter.WaitOneTick(); // ends on the tick alone; the reply stays waiting
    QCOMPARE(link.port.bytesWaiting(), 5);
    QElapsedTimer clock;
    clock.start();
    link.waiter.WaitForReply();
    QVERIFY(clock.elapsed() < 50);
    QCOMPARE(link.state.timer_flag, 0);

    // Before the next command they are dropped: the write's own replies count.
    link.state.address_l = 2;
    link.state.data_l = 20;
    // Ok with error_flag at 0 shows the write was judged on the acknowledgement and read-back of
    // its own exchange.
    QCOMPARE(link.protocol.WriteSwitchCode().outcome, LinkOutcome::Ok);
    QCOMPARE(link.state.error_flag, 0);
}

// A panel that answers the first attempt gets exactly one "A".
void TestPanelLink::handshakeFirstAnswer()
{
    Link link;
    QCOMPARE(link.protocol.Handshake(), LinkOutcome::Ok);
    QCOMPARE(link.panel.commands(), QList<QByteArray>{"A"});
}

// A silent panel gets six attempts, one per tick, and the handshake then reports
// NoAcknowledgement.
void TestPanelLink::handshakeSilentPanel()
{
    PanelFaults silent;
    silent.silent = true;
    Link link(silent);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(link.protocol.Handshake(), LinkOutcome::NoAcknowledgement);
    const qint64 took = clock.elapsed();
    QCOMPARE(link.panel.countOf("A"), 6);
    const auto &log = link.panel.received();
    // A tick apart, less what the panel is late to notice; a wake-up that missed its
    // tick would make it two.
    QList<qint64> gaps;
    for (int i = 1; i < log.size(); ++i)
        gaps << log[i].atMs - log[i - 1].atMs;
    const QString paced = pacingProblem(gaps, 90);
    QVERIFY2(paced.isEmpty(), qPrintable(paced));
    // Six ticks of 100 ms set the 600 ms floor; the 3000 ms ceiling only catches a wait that
    // hangs.
    QVERIFY2(took >= 600 && took < 3000, qPrintable(QString::number(took)));
}

// A reply that arrives but is not the acknowledgement ends the handshake after one "A"; only
// silence leads to another attempt.
void TestPanelLink::handshakeWrongBytesSendsOnce()
{
    PanelFaults faults;
    faults.handshakeReply = QByteArray::fromHex("4430303144");
    Link link(faults);
    QCOMPARE(link.protocol.Handshake(), LinkOutcome::NoAcknowledgement);
    QCOMPARE(link.panel.countOf("A"), 1);
}

// The panel ignores the first three "A", so success on the fourth shows the retries carry on until
// an answer.
void TestPanelLink::handshakeAnswerOnlyToFourth()
{
    PanelFaults faults;
    faults.answerFromHandshake = 4;
    Link link(faults);
    QCOMPARE(link.protocol.Handshake(), LinkOutcome::Ok);
    QCOMPARE(link.panel.countOf("A"), 4);
}

// The acknowledgement followed by a second one is not a lone acknowledgement, and the handshake
// fails without retrying.
void TestPanelLink::handshakeTwoAcknowledgementsFail()
{
    PanelFaults faults;
    faults.trailing = "D000D";
    Link link(faults);
    QCOMPARE(link.protocol.Handshake(), LinkOutcome::NoAcknowledgement);
    QCOMPARE(link.panel.countOf("A"), 1);
}

void TestPanelLink::handshakeCompletedWithTheTickFails()
{
    PanelFaults faults;
    faults.stallAfterReply =
        std::chrono::milliseconds(150); // the reply and the tick are both pending when events run again
    Link link(faults);
    // When the reply and the tick are both pending, the tick wins: timer_flag is set, the
    // handshake fails, and no further "A" goes out.
    QCOMPARE(link.protocol.Handshake(), LinkOutcome::NoAcknowledgement);
    QCOMPARE(link.state.timer_flag, 1);
    QCOMPARE(link.panel.countOf("A"), 1);
}

// The protocol is called without a handshake, so the log holds only the write, its read-back of
// the same address, and the later read of address 9.
void TestPanelLink::framesAreByteExact()
{
    Link link;
    link.state.address_l = 3;
    link.state.data_l = 150;
    link.protocol.WriteSwitchCode();
    link.state.address_l = 9;
    link.protocol.ReadSwitchCode();
    const QList<QByteArray> sent = link.panel.commands();
    QCOMPARE(sent.size(), 3);
    // Whole frames are compared in hex, so any change to a single framing, address or value byte
    // fails here.
    QCOMPARE(sent[0], QByteArray::fromHex("530003009644"));
    QCOMPARE(sent[1], QByteArray::fromHex("560003303056")); // the read-back
    QCOMPARE(sent[2], QByteArray::fromHex("560009303056"));
    QCOMPARE(link.panel.panel().code(3), 150);
}

// The test presets A to 7 and error_flag to 1, so rows expecting 7 and 1 show that a failed write
// leaves both untouched; a read-back of "1505" rounds half to even to 150 and still verifies,
// while "1510" gives 151, which is stored in A but reported as Mismatch.
void TestPanelLink::writeVerifies_data()
{
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<QByteArray>("readBack"); // what a read of address 3 answers; null: the stored code
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("a");
    QTest::addColumn<LinkOutcome>("outcome");
    QTest::addColumn<int>("commands");

    using O = LinkOutcome;
    QTest::newRow("verified") << QByteArray("D000D") << QByteArray() << 0 << 150 << O::Ok << 2;
    QTest::newRow("1505 verifies 150") << QByteArray("D000D") << QByteArray("1505") << 0 << 150 << O::Ok << 2;
    QTest::newRow("151 is not 150") << QByteArray("D000D") << QByteArray("1510") << 1 << 151 << O::Mismatch << 2;
    QTest::newRow("short read-back") << QByteArray("D000D") << QByteArray("15") << 1 << 7 << O::ShortReply << 2;
    QTest::newRow("junk read-back of 0") << QByteArray("D000D") << QByteArray("ERR!!") << 1 << 7 << O::NotANumber << 2;
    // An acknowledgement that is not exactly the expected five bytes stops the write before its
    // read-back, so only one command is sent.
    QTest::newRow("lower-case ack") << QByteArray("d000d") << QByteArray() << 1 << 7 << O::NoAcknowledgement << 1;
    QTest::newRow("over-long ack") << QByteArray("D000DD") << QByteArray() << 1 << 7 << O::NoAcknowledgement << 1;
}

void TestPanelLink::writeVerifies()
{
    QFETCH(QByteArray, ack);
    QFETCH(QByteArray, readBack);
    QFETCH(int, error);
    QFETCH(int, a);
    QFETCH(LinkOutcome, outcome);
    QFETCH(int, commands);

    PanelFaults faults;
    faults.writeAcknowledgement = ack;
    // A null readBack leaves the panel to answer with the code it stored; an empty but non-null
    // value would be inserted as an empty reply.
    if (!readBack.isNull())
        faults.readReplyAt.insert(3, readBack);
    Link link(faults);
    link.state.A = 7;
    link.state.error_flag = 1;
    link.state.address_l = 3;
    link.state.data_l = 150;
    const StepResult step = link.protocol.WriteSwitchCode();
    QCOMPARE(step.outcome, outcome);
    QCOMPARE(int(link.state.error_flag), error);
    QCOMPARE(int(link.state.A), a);
    // A value comes back only when the read-back was a usable number, whether or not it matched.
    QCOMPARE(step.value.has_value(), outcome == LinkOutcome::Ok || outcome == LinkOutcome::Mismatch);
    QCOMPARE(link.panel.commands().size(), commands);
}

// The test presets A to 42 and error_flag to 1: "1600" gives 160 and clears the error, "1615"
// rounds to 162, which still lands in A but is OutOfRange, and replies that are no number or too
// short leave A at 42.
void TestPanelLink::readValues_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("a");
    QTest::addColumn<LinkOutcome>("outcome");
    using O = LinkOutcome;
    QTest::newRow("1600 is N/A") << QByteArray("1600") << 0 << 160 << O::Ok;
    QTest::newRow("1615 rounds to 162") << QByteArray("1615") << 1 << 162 << O::OutOfRange;
    QTest::newRow("letter first") << QByteArray("Q1234") << 1 << 42 << O::NotANumber;
    QTest::newRow("stray acknowledgement") << QByteArray("D000D") << 1 << 42 << O::NotANumber;
    QTest::newRow("negative") << QByteArray("-0010") << 1 << -1 << O::OutOfRange;
    QTest::newRow("beyond 16 bits") << QByteArray("99999999") << 1 << 32767 << O::OutOfRange;
    QTest::newRow("short") << QByteArray("016") << 1 << 42 << O::ShortReply;
    QTest::newRow("missing") << QByteArray("") << 1 << 42 << O::ShortReply;
}

void TestPanelLink::readValues()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, error);
    QFETCH(int, a);
    QFETCH(LinkOutcome, outcome);

    PanelFaults faults;
    faults.readReplyAt.insert(5, reply);
    Link link(faults);
    link.state.A = 42;
    link.state.error_flag = 1;
    link.state.address_l = 5;
    const StepResult step = link.protocol.ReadSwitchCode();
    QCOMPARE(step.outcome, outcome);
    QCOMPARE(int(link.state.error_flag), error);
    QCOMPARE(int(link.state.A), a);
    // A value is carried for Ok and OutOfRange, the two outcomes where a number was read.
    QCOMPARE(step.value.has_value(), outcome == LinkOutcome::Ok || outcome == LinkOutcome::OutOfRange);
}

// The panel stays silent and hangs up after the first command, so the read must end on the loss,
// not on the 100 ms tick, and the port must close itself and emit connectionLost once.
void TestPanelLink::hangUpMidWaitEndsTheWait()
{
    PanelFaults faults;
    faults.silent = true;
    faults.hangUpAfterCommands = 1;
    Link link(faults);
    QSignalSpy lost(&link.port, &PanelPort::connectionLost);
    link.state.address_l = 0;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(link.protocol.ReadSwitchCode().outcome, LinkOutcome::ConnectionLost);
    QVERIFY2(clock.elapsed() < 150, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(link.state.error_flag, 1);
    QCOMPARE(lost.count(), 1);
    QVERIFY(link.port.lostConnection());
    QVERIFY(!link.port.isOpen());

    // Whatever runs next on the dead port fails at once instead of hanging.
    clock.restart();
    QCOMPARE(link.protocol.Handshake(), LinkOutcome::ConnectionLost);
    QVERIFY(clock.elapsed() < 150);
    QCOMPARE(link.panel.commands().size(), 1); // nothing went out after the loss
    link.port.close();
}

// A path that cannot be opened still reports the given device, and a send on the closed port puts
// nothing in the receive buffer.
void TestPanelLink::portThatCannotOpen()
{
    PanelPort port(QStringLiteral("/nonexistent/ttyS0"));
    QVERIFY(port.open(kPanelLineSettings) != PortOpenError::None);
    QVERIFY(!port.isOpen());
    QCOMPARE(port.device(), QStringLiteral("/nonexistent/ttyS0"));
    port.send("A"); // harmless on a closed port
    QCOMPARE(port.bytesWaiting(), 0);

#ifdef Q_OS_WIN
    // The default device depends on the platform.
    QCOMPARE(PanelPort::defaultDevice(), QStringLiteral("COM1"));
#else
    QCOMPARE(PanelPort::defaultDevice(), QStringLiteral("/dev/ttyS0"));
#endif
}

void TestPanelLink::lineIsEmptiedWhenThePortOpens()
{
    // Bytes that reached the line while the port was closed never join a reply.
    PtyPanel panel;
    // Sent before any PanelPort exists, so these bytes are already on the line when open runs.
    panel.sendUnprompted("D000D");
    WorkingState state;
    PanelPort port(panel.devicePath());
    TickWaiter waiter(state, port);
    PanelProtocol protocol(state, port, waiter);
    QCOMPARE(port.open(kPanelLineSettings), PortOpenError::None);
    QCOMPARE(protocol.Handshake(), LinkOutcome::Ok);
    // One "A" suffices, so the handshake succeeded on the answer to its own attempt.
    QCOMPARE(panel.countOf("A"), 1);
}

// Each cause of failure maps to its own PortOpenError: a missing path, a file that is not a serial
// device, a device another handle holds, a lock file naming a live process, and missing
// permissions.
void TestPanelLink::portOpenFailuresSayWhy()
{
    // Builds a temporary PanelPort and returns only the result of open; the port is destroyed at
    // the end of the expression, so no handle stays open between checks.
    const auto openError = [](const QString &device) { return PanelPort(device).open(kPanelLineSettings); };
    QTemporaryDir dir;
    QCOMPARE(openError(dir.filePath(QStringLiteral("ttyUSB9"))), PortOpenError::NoSuchPort);
    QFile regular(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.close();
    QCOMPARE(openError(regular.fileName()), PortOpenError::NotASerialPort);

    PtyPanel panel;
    {
        QSerialPort other(panel.devicePath()); // another program has the port open
        QVERIFY(other.open(QIODevice::ReadWrite));
        QCOMPARE(openError(panel.devicePath()), PortOpenError::InUse);
    }
    // The other handle was closed when its scope ended, so the device opens normally again.
    QCOMPARE(openError(panel.devicePath()), PortOpenError::None);

    // Another program's lock file, in the plain "%10d\n" form, naming a live process.
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    // The first five characters of the device path are dropped and slashes become underscores: a
    // path "/dev/pts/3" would give "/run/lock/LCK..pts_3".
    const QString lockPath =
        QStringLiteral("/run/lock/LCK..") + panel.devicePath().mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
    QFile lock(lockPath);
    if (lock.open(QIODevice::WriteOnly)) {
        // The process id is right-justified in ten characters and ends with a newline: an id of
        // 4321 is written as six blanks, "4321" and a line feed.
        const QByteArray content = QByteArray::number(holder.processId()).rightJustified(10, ' ') + '\n';
        lock.write(content);
        lock.close();
        QCOMPARE(openError(panel.devicePath()), PortOpenError::InUse);
        QVERIFY(QFile::exists(lockPath)); // respected, never deleted
        holder.kill();
        holder.waitForFinished();
        // Once the named process has exited, the lock is treated as stale and the open succeeds;
        // the test then removes the file itself.
        QCOMPARE(openError(panel.devicePath()), PortOpenError::None); // the holder is gone: stale
        QFile::remove(lockPath);
    } else {
        qInfo("no lock-file test: /run/lock is not writable here");
    }

    // A device without read and write permission for the user.
    if (geteuid() != 0) {
        // Mode 0 takes away every permission bit; the mode is set back to 0600 afterwards, and the
        // early return skips the branch for root.
        QVERIFY(chmod(QFile::encodeName(panel.devicePath()).constData(), 0) == 0);
        QCOMPARE(openError(panel.devicePath()), PortOpenError::PermissionDenied);
        chmod(QFile::encodeName(panel.devicePath()).constData(), 0600);
        return;
    }
    const QString device = panel.devicePath();
    // Root ignores permission bits, so a child drops to group and then user 65534 before trying;
    // the group goes first because after setuid the process may no longer change it, and _exit
    // skips the exit handlers the parent still relies on.
    const pid_t child = fork();
    if (child == 0) {
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(dropped && PanelPort(device).open(kPanelLineSettings) == PortOpenError::PermissionDenied ? 0 : 1);
    }
    // Starting from 1 means a waitpid that fails does not read as a clean exit.
    int status = 1;
    waitpid(child, &status, 0);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "as an ordinary user the port is PERMISSION DENIED");
}

namespace {
// A message handler is a plain function pointer and cannot capture, so the captured lines live at
// namespace scope.
QStringList traced;
// Only messages in the "kdr.link" category are kept; everything else the handler receives is
// dropped.
void keepTrace(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "kdr.link")
        traced << message;
}
} // namespace

// Debug output for "kdr.link" is enabled and the handler installed only around the handshake, then
// the previous handler and filter are restored, so the capture holds just that exchange.
void TestPanelLink::wireTraceShowsEveryByte()
{
    Link link;
    QLoggingCategory::setFilterRules(QStringLiteral("kdr.link.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(keepTrace);
    QCOMPARE(link.protocol.Handshake(), LinkOutcome::Ok);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("kdr.link.debug=false"));
    // "<ms> ms <port> -> 41" and the acknowledgement coming back, each once.
    QCOMPARE(traced.size(), 2);
    const QRegularExpression sent(
        QStringLiteral("^\\d+\\.\\d{3} ms %1 -> 41$").arg(QRegularExpression::escape(link.panel.devicePath())));
    QVERIFY2(sent.match(traced[0]).hasMatch(), qPrintable(traced[0]));
    QVERIFY2(traced[1].endsWith(QStringLiteral("<- 44 30 30 30 44")), qPrintable(traced[1]));
}

// Provides main with a QCoreApplication, so the tests run an event loop without a GUI.
QTEST_GUILESS_MAIN(TestPanelLink)
#include "tst_panel_link.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/RecordFile.h"
#include "record/RecordListing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace kdr;

class TestProductionRecord : public QObject {
    Q_OBJECT
private slots:
    void linesAreWholeAndReadBack();
    void hostileLinesAreNoEntries();
    void listingsForPeopleAndSpreadsheets();

private:
    static RecordEntry entry(const QString &port, int exitStatus)
    {
        RecordEntry e = Record::stamped(QStringLiteral("station"), port);
        e.panelName = QStringLiteral("COACH, \"NEW\"");
        e.codesSent[0] = 13;
        e.codesReadBack[0] = 13;
        e.status = QStringLiteral("SWITCH PANEL HAS BEEN PROGRAMMED");
        e.exitStatus = exitStatus;
        e.seconds = 1.214;
        return e;
    }
    QTemporaryDir m_dir;
};

void TestProductionRecord::linesAreWholeAndReadBack()
{
    const QString path = m_dir.filePath(QStringLiteral("line.jsonl"));
    // Two writers on the same file, each with its own handle, as two programs would be.
    const auto writer = [&](const QString &port) {
        RecordFile file(path);
        for (int i = 0; i < 300; ++i)
            QVERIFY(file.append(entry(port, i % 2)).isEmpty());
    };
    std::thread first(writer, QStringLiteral("/dev/ttyUSB0")), second(writer, QStringLiteral("COM3"));
    first.join();
    second.join();
    RecordContents read = readRecord(path);
    QVERIFY(read.problem.isEmpty() && read.damaged.isEmpty());
    QCOMPARE(read.entries.size(), 600);
    const RecordEntry &back = read.entries.last();
    QCOMPARE(back.panelName, QStringLiteral("COACH, \"NEW\""));
    QCOMPARE(back.codesReadBack[0], std::optional<Code>(13));
    QVERIFY(!back.codesReadBack[1]);
    QCOMPARE(back.time.timeSpec(), Qt::UTC);
    QVERIFY(QDateTime::currentDateTimeUtc().msecsTo(back.time) <= 0);

    // A power cut leaves half a line, then zero bytes: the next entries start on lines
    // of their own, and every entry is read; each damaged line is named.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(Record::line(entry(QStringLiteral("COM3"), 0)).left(40));
    file.close();
    QVERIFY(RecordFile(path).append(entry(QStringLiteral("COM3"), 0)).isEmpty());
    QVERIFY(file.open(QIODevice::Append));
    file.write(QByteArray(300, '\0'));
    file.close();
    QVERIFY(RecordFile(path).append(entry(QStringLiteral("COM4"), 0)).isEmpty());
    QVERIFY(file.open(QIODevice::Append));
    file.write(Record::line(entry(QStringLiteral("COM3"), 0)).left(40));
    file.close();
    read = readRecord(path);
    QVERIFY(read.problem.isEmpty());
    QCOMPARE(read.entries.size(), 602);
    QCOMPARE(read.entries.last().port, QStringLiteral("COM4"));
    QCOMPARE(read.damaged.size(), 3);
    QCOMPARE(read.damaged[0].number, 601);
    QCOMPARE(read.damaged[0].why, QStringLiteral("it is no record entry"));
    QVERIFY(read.damaged[1].why.contains(QStringLiteral("zero bytes")));
    QCOMPARE(read.damaged[2].number, 605);
    QVERIFY(read.damaged[2].why.startsWith(QStringLiteral("it is cut short")));

    QFile other(m_dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("just notes\n") > 0);
    other.close();
    QVERIFY(readRecord(other.fileName()).entries.isEmpty());
    QCOMPARE(readRecord(other.fileName()).damaged.size(), 1);
    QVERIFY(!RecordFile(m_dir.filePath(QStringLiteral("gone/line.jsonl"))).problemAppending().isEmpty());
}

void TestProductionRecord::hostileLinesAreNoEntries()
{
    // Fields no program of ours writes: refused with the reason, not read as something else.
    const QByteArray good = Record::line(entry(QStringLiteral("COM3"), 5)).trimmed();
    QString why;
    QVERIFY(Record::parse(good, &why));
    const struct {
        QByteArray from, to, why;
    } cases[] = {
        {"\"codesReadBack\":[13,", "\"codesReadBack\":[70000,", "a code in it"},
        {"\"codesReadBack\":[13,", "\"codesReadBack\":[13.5,", "a code in it"},
        {"\"exitStatus\":5", "\"exitStatus\":0.5", "its exit status is no whole number"},
        {"\"exitStatus\":5", "\"exitStatus\":\"0\"", "its exit status is no whole number"},
        {"\"panelName\":\"COACH, \\\"NEW\\\"\"", "\"panelName\":\"THIRTEEN CHARS\"", "longer than 12"},
        {"\"exitStatus\":5", "\"exitStatus\":5,\"failedSwitch\":11", "none of SW1 to SW10"},
    };
    for (const auto &c : cases) {
        QVERIFY2(good.contains(c.from), c.from.constData());
        QVERIFY2(!Record::parse(QByteArray(good).replace(c.from, c.to), &why), c.to.constData());
        QVERIFY2(why.contains(QLatin1String(c.why)), qPrintable(why));
    }

    // A line of any length is read in bounded memory and named; the rest is read.
    const QString path = m_dir.filePath(QStringLiteral("long.jsonl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Record::line(entry(QStringLiteral("COM3"), 0)));
    file.write("{\"panelName\":\"" + QByteArray(3 * 1024 * 1024, 'X') + "\"}\n");
    file.write(Record::line(entry(QStringLiteral("COM4"), 0)));
    file.close();
    const RecordContents read = readRecord(path);
    QCOMPARE(read.entries.size(), 2);
    QCOMPARE(read.damaged.size(), 1);
    QCOMPARE(read.damaged[0].number, 2);
    QCOMPARE(read.damaged[0].why, QStringLiteral("it is longer than 64 KiB"));
}

void TestProductionRecord::listingsForPeopleAndSpreadsheets()
{
    QList<RecordEntry> entries{entry(QStringLiteral("COM3"), 0), entry(QStringLiteral("COM4"), 5)};
    entries[0].time = QDateTime(QDate(2026, 12, 9), QTime(23, 0), Qt::UTC);
    // Filters: from a time on, at one port.
    QCOMPARE(
        RecordListing::filtered(entries, {RecordListing::parseSince(QStringLiteral("2026-12-10T00:00Z")), {}}).size(),
        1);
    QCOMPARE(RecordListing::filtered(entries, {{}, QStringLiteral("COM4")}).first().port, QStringLiteral("COM4"));
    QVERIFY(!RecordListing::parseSince(QStringLiteral("yesterday")));
    // CSV: a byte order mark, quoted fields where needed, CR LF; a field a spreadsheet
    // would take for a formula is text.
    entries[1].file = QStringLiteral("=HYPERLINK(1).kdc");
    entries[1].panelName = QStringLiteral("+1");
    const QByteArray csv = RecordListing::csv(entries);
    QVERIFY(csv.startsWith("\xEF\xBB\xBFtime,host,user,"));
    QVERIFY(csv.contains(",\"COACH, \"\"NEW\"\"\",13 - - - - - - - - -,13 - - - - - - - - -,"));
    QVERIFY(csv.contains(",\"'=HYPERLINK(1).kdc\","));
    QVERIFY(csv.contains(",\"'+1\","));
    QCOMPARE(csv.count("\r\n"), 3);
    // An operation that began and has no outcome is one row, INTERRUPTED; one with its
    // outcome is one row, the outcome.
    RecordEntry begun = entries[0], ended = entries[0], lost = entries[1];
    begun.begun = lost.begun = true;
    lost.id = QStringLiteral("lost");
    const QList<RecordEntry> operations = RecordListing::operations({begun, lost, ended});
    QCOMPARE(operations.size(), 2);
    QVERIFY(!operations[0].begun && operations[0].status == entries[0].status);
    QCOMPARE(operations[1].status, RecordListing::kInterrupted);
    // The table: a row each, columns lined up.
    const QStringList rows = RecordListing::table(entries).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].indexOf(QStringLiteral("station")), rows[0].indexOf(QStringLiteral("COMMAND")));
}

QTEST_GUILESS_MAIN(TestProductionRecord)
#include "tst_production_record.moc"

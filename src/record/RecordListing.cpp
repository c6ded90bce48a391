// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordListing.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>

namespace kdr::RecordListing {

namespace {

// A switch without a code shows as "-", for example "12 - 7". When no switch has a code, the field
// is empty rather than a row of dashes.
QString codesText(const std::array<std::optional<Code>, kSwitchCount> &codes)
{
    QStringList texts;
    for (const auto &code : codes)
        texts << (code ? QString::number(*code) : QStringLiteral("-"));
    return std::all_of(codes.begin(), codes.end(), [](const auto &c) { return !c; }) ? QString()
                                                                                     : texts.join(QLatin1Char(' '));
}

// A field starting with =, +, -, @, tab or carriage return gets an apostrophe inside quotes, so
// =1+2 becomes "'=1+2", and a code list such as -3 5 is treated the same way. A comma, quote or
// line end only adds quotes, with inner quotes doubled: a"b becomes "a""b".
QString csvField(const QString &text)
{
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    const bool formula = !text.isEmpty() && kFormulaStarts.contains(text.front());
    if (!formula && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + (formula ? QStringLiteral("'") : QString()) +
           QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

std::optional<QDateTime> parseSince(const QString &text)
{
    // Only a ten-character text is taken as a whole day, which begins at local midnight. Any other
    // text must be an ISO date and time, with or without milliseconds.
    if (const QDate day = QDate::fromString(text, Qt::ISODate); day.isValid() && text.size() == 10)
        return day.startOfDay();
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (time.isValid())
        return time;
    return std::nullopt;
}

QList<RecordEntry> filtered(const QList<RecordEntry> &entries, const Filter &filter)
{
    QList<RecordEntry> kept;
    // since is inclusive, and an empty port keeps entries from every port.
    for (const RecordEntry &entry : entries)
        if ((!filter.since || entry.time >= *filter.since) && (filter.port.isEmpty() || entry.port == filter.port))
            kept << entry;
    return kept;
}

// Each operation's two entries merge into one row. For example, begun A, begun B, outcome A gives
// outcome A in A's place, then B marked interrupted.
QList<RecordEntry> operations(const QList<RecordEntry> &entries)
{
    // The first pass collects the ids that have an outcome. An empty id never counts, so a begun
    // entry without an id always shows as interrupted.
    QSet<QString> ended;
    for (const RecordEntry &entry : entries)
        if (!entry.begun && !entry.id.isEmpty())
            ended.insert(entry.id);
    QHash<QString, qsizetype> begunAt; // where each operation's row is
    QList<RecordEntry> rows;
    for (const RecordEntry &entry : entries) {
        if (entry.begun) {
            // The row is reserved at the begun entry's place, so paired rows keep the order in
            // which their operations began.
            if (ended.contains(entry.id)) {
                begunAt.insert(entry.id, rows.size());
                rows << entry; // its place, until its outcome takes it
                continue;
            }
            // A begun entry with no outcome among these entries keeps its fields but takes the
            // interrupted status.
            RecordEntry interrupted = entry;
            interrupted.status = kInterrupted;
            rows << interrupted;
        } else if (const auto at = begunAt.find(entry.id); at != begunAt.end() && rows[*at].begun) {
            rows[*at] = entry;
        } else {
            rows << entry;
        }
    }
    return rows;
}

QString table(const QList<RecordEntry> &entries)
{
    QList<QStringList> rows{{QStringLiteral("TIME"), QStringLiteral("PORT"), QStringLiteral("COMMAND"),
                             QStringLiteral("PANEL"), QStringLiteral("RESULT"), QStringLiteral("SECONDS"),
                             QStringLiteral("FILE")}};
    // Times show in local time to the second, and a begun row leaves its seconds blank.
    for (const RecordEntry &e : entries)
        rows << QStringList{e.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            e.port,
                            e.command,
                            e.panelName,
                            e.status,
                            e.begun ? QString() : QString::number(e.seconds, 'f', 1),
                            e.file};
    // Every column but the last as wide as its widest cell.
    QList<qsizetype> widths(rows.first().size() - 1, 0);
    // Widths count characters, so a widest PORT cell of 12 makes that column 14 wide with its two
    // spaces.
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c < widths.size() ? row[c].leftJustified(widths[c] + 2) : row[c];
        // trimmed() drops the padding left before an empty last cell.
        text += line.trimmed() + QLatin1Char('\n');
    }
    return text;
}

QByteArray csv(const QList<RecordEntry> &entries)
{
    QStringList lines{QStringLiteral("time,host,user,version,command,port,adapter maker,adapter serial,file,file "
                                     "path,file SHA-256,panel name,codes sent,codes read back,status,exit status,"
                                     "seconds,failed switch")};
    for (const RecordEntry &e : entries) {
        // Unlike the table, the CSV keeps UTC times with milliseconds, three decimals for seconds
        // and the failed switch as SW1 to SW10.
        const QStringList fields{e.time.toUTC().toString(Qt::ISODateWithMs),
                                 e.host,
                                 e.user,
                                 e.version,
                                 e.command,
                                 e.port,
                                 e.adapterMaker,
                                 e.adapterSerial,
                                 e.file,
                                 e.filePath,
                                 e.fileSha256,
                                 e.panelName,
                                 codesText(e.codesSent),
                                 codesText(e.codesReadBack),
                                 e.status,
                                 e.begun ? QString() : QString::number(e.exitStatus),
                                 e.begun ? QString() : QString::number(e.seconds, 'f', 3),
                                 e.failedSwitch ? QStringLiteral("SW%1").arg(*e.failedSwitch) : QString()};
        QStringList quoted;
        for (const QString &field : fields)
            quoted << csvField(field);
        lines << quoted.join(QLatin1Char(','));
    }
    // The output starts with a UTF-8 byte order mark and ends every line with CRLF, including the
    // last row.
    return "\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace kdr::RecordListing

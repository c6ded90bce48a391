// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProductionRecord.h"

#include "model/SwitchPanelView.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QUuid>

#include <cmath>
#include <limits>
#include <utility>

namespace kdr::Record {

namespace {

// Who runs the program: the environment says so on a desktop, the system otherwise
// (a service, a cron job, su). Found once: the system's answer comes in a buffer
// of its own that the ports' threads would share.
const QString &userName()
{
    // A function-local static is initialised once, even when several ports' threads ask at the
    // same time. USER is tried first, then USERNAME, then on Unix the password entry of the
    // effective user.
    static const QString name = [] {
        QString found = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
#ifdef Q_OS_UNIX
        if (found.isEmpty())
            if (const passwd *entry = ::getpwuid(::geteuid()))
                found = QString::fromLocal8Bit(entry->pw_name);
#endif
        // The name may stay empty when neither the environment nor the system names anyone.
        return found;
    }();
    return name;
}

// The keys a reader checks, and the two phases of an operation.
const QString kTime = QStringLiteral("time");
const QString kId = QStringLiteral("id");
const QString kPhase = QStringLiteral("phase");
const QString kCommand = QStringLiteral("command");
const QString kPort = QStringLiteral("port");
const QString kPanelName = QStringLiteral("panelName");
const QString kExitStatus = QStringLiteral("exitStatus");
const QString kFailedSwitch = QStringLiteral("failedSwitch");
const QString kBegun = QStringLiteral("begun");
const QString kEnded = QStringLiteral("ended");

// The texts every entry has, each under its key: one table for writing and reading.
const std::pair<QString, QString RecordEntry::*> kTexts[] = {
    {kId, &RecordEntry::id},
    {QStringLiteral("host"), &RecordEntry::host},
    {QStringLiteral("user"), &RecordEntry::user},
    {QStringLiteral("version"), &RecordEntry::version},
    {kCommand, &RecordEntry::command},
    {kPort, &RecordEntry::port},
    {QStringLiteral("adapterMaker"), &RecordEntry::adapterMaker},
    {QStringLiteral("adapterSerial"), &RecordEntry::adapterSerial},
    {QStringLiteral("file"), &RecordEntry::file},
    {QStringLiteral("filePath"), &RecordEntry::filePath},
    {QStringLiteral("fileSha256"), &RecordEntry::fileSha256},
    {kPanelName, &RecordEntry::panelName},
};
// The ones an outcome adds.
const QString kCodesSent = QStringLiteral("codesSent");
const QString kCodesReadBack = QStringLiteral("codesReadBack");
const QString kStatus = QStringLiteral("status");
const QString kSeconds = QStringLiteral("seconds");

// A whole number that an int holds, or nothing.
std::optional<int> wholeNumber(const QJsonValue &value)
{
    // The fallback 0.5 is not whole, so a missing value fails the floor test as well as
    // isDouble(). The range test keeps the cast to int defined: 3 gives 3, while 3.5 or 1e10 give
    // nothing.
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

} // namespace

QByteArray line(const RecordEntry &entry)
{
    // codesSent is written in both phases, so a begun entry already records what a write is about
    // to send.
    QJsonObject object{{kTime, entry.time.toUTC().toString(Qt::ISODateWithMs)},
                       {kPhase, entry.begun ? kBegun : kEnded},
                       {kCodesSent, codesJson(entry.codesSent)}};
    // Each text field goes through the shared kTexts table, so parse reads back exactly the keys
    // written here.
    for (const auto &[key, text] : kTexts)
        object.insert(key, entry.*text);
    // A begun entry leaves out the keys only an outcome has, and failedSwitch appears only when it
    // is set.
    if (!entry.begun) {
        object.insert(kCodesReadBack, codesJson(entry.codesReadBack));
        object.insert(kStatus, entry.status);
        object.insert(kExitStatus, entry.exitStatus);
        object.insert(kSeconds, entry.seconds);
        if (entry.failedSwitch)
            object.insert(kFailedSwitch, *entry.failedSwitch);
    }
    // Compact JSON escapes line feeds inside strings, so the appended newline is the entry's only
    // line end.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<RecordEntry> parse(const QByteArray &line, QString *why)
{
    // Every rejection goes through this lambda, which sets why only when the caller passed a
    // pointer.
    const auto refuse = [why](const QString &reason) -> std::optional<RecordEntry> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refuse(QStringLiteral("it is no record entry"));
    const QJsonObject o = document.object();
    RecordEntry entry;
    entry.time = QDateTime::fromString(o.value(kTime).toString(), Qt::ISODateWithMs);
    // An entry has at least its time, what was done and where; an outcome also how it
    // ended, as a whole number.
    const QString phase = o.value(kPhase).toString(kEnded);
    entry.begun = phase == kBegun;
    if (!entry.time.isValid() || !o.value(kCommand).isString() || !o.value(kPort).isString() ||
        (phase != kBegun && phase != kEnded))
        return refuse(QStringLiteral("it is no record entry"));
    const auto whole = wholeNumber(o.value(kExitStatus));
    // A begun entry may lack an exit status and gets 0, but an outcome must have a whole one.
    if (!entry.begun && !whole)
        return refuse(QStringLiteral("its exit status is no whole number"));
    entry.exitStatus = whole.value_or(0);
    const auto sent = codesFromJson(o.value(kCodesSent));
    // An absent codesReadBack stands for an empty list rather than a damaged line.
    const auto readBack = o.contains(kCodesReadBack) ? codesFromJson(o.value(kCodesReadBack))
                                                     : std::optional<SwitchCodeList>(SwitchCodeList{});
    if (!sent || !readBack)
        return refuse(QStringLiteral("a code in it is no whole number from -32768 to 32767"));
    entry.codesSent = *sent;
    entry.codesReadBack = *readBack;
    // failedSwitch is optional, but when present it must lie between 1 and kSwitchCount, the range
    // that outcomes are written with.
    if (o.contains(kFailedSwitch)) {
        entry.failedSwitch = wholeNumber(o.value(kFailedSwitch));
        if (!entry.failedSwitch || *entry.failedSwitch < 1 || *entry.failedSwitch > kSwitchCount)
            return refuse(QStringLiteral("its failed switch is none of SW1 to SW10"));
    }
    // Missing text keys read as empty strings. Only command and port had to be strings for the
    // line to pass.
    for (const auto &[key, text] : kTexts)
        entry.*text = o.value(key).toString();
    // A panel name longer than kPanelNameMaxLength marks the whole line as no entry.
    if (entry.panelName.size() > kPanelNameMaxLength)
        return refuse(QStringLiteral("its panel name is longer than %1 characters").arg(kPanelNameMaxLength));
    // Times read with an offset are converted to UTC, as line() writes them.
    entry.time = entry.time.toUTC();
    entry.status = o.value(kStatus).toString();
    entry.seconds = o.value(kSeconds).toDouble();
    return entry;
}

RecordEntry stamped(const QString &command, const QString &port)
{
    RecordEntry entry;
    entry.time = QDateTime::currentDateTimeUtc();
    entry.host = QSysInfo::machineHostName();
    entry.user = userName();
    entry.version = QStringLiteral(KDR_VERSION);
    entry.command = command;
    entry.port = port;
    // Each call makes a fresh random UUID. An outcome built from its begun entry keeps it, which
    // is how the two lines pair up.
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return entry;
}

} // namespace kdr::Record

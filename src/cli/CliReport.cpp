// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliReport.h"

#include "files/ConfigurationFile.h"
#include "model/CodesJson.h"
#include "link/SerialPorts.h"
#include "model/StatusTexts.h"
#include "model/SwitchCodes.h"
#include "model/SwitchDecoding.h"
#include "model/SwitchPanelView.h"
#include "operations/StepStatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace kdr::cli {

namespace {

QString switchName(int index)
{
    // Indices are zero-based and names one-based: 0 gives "SW1", 9 gives "SW10".
    return QStringLiteral("SW%1").arg(index + 1);
}

// "SW1 " … "SW10" at the start of a row, so that the rows line up.
QString rowName(int index)
{
    // "SW1" is padded to "SW1 "; "SW10" already fills the four places.
    return switchName(index).leftJustified(4);
}

} // namespace

QByteArray jsonLine(const QJsonObject &object)
{
    // One compact object per line, so every --json output is JSON Lines.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QString codeText(std::optional<Code> code)
{
    // A switch whose code was not read shows as "-".
    if (!code)
        return QStringLiteral("-");
    const Assignment assignment = assignmentOf(*code);
    QString text = assignment.module;
    if (!assignment.channel.isEmpty())
        text += QStringLiteral("  ") + assignment.channel;
    // For example, the module, two spaces, its channel where it has one, then the numeric code in
    // parentheses.
    return text + QStringLiteral("  (%1)").arg(*code);
}

QByteArray portsText(const QList<SerialPortDescription> &ports, bool json)
{
    QByteArray out;
    for (const SerialPortDescription &port : ports) {
        // JSON keeps every field, even an empty one; the text line drops empty fields and joins
        // the rest with two spaces.
        if (json) {
            out += jsonLine({{QStringLiteral("port"), port.device},
                             {QStringLiteral("description"), port.description},
                             {QStringLiteral("manufacturer"), port.manufacturer},
                             {QStringLiteral("serialNumber"), port.serialNumber},
                             {QStringLiteral("usb"), port.usbId()}});
            continue;
        }
        QStringList fields{port.device};
        for (const QString &field : {port.description, port.manufacturer, port.serialNumber, port.usbId()})
            if (!field.isEmpty())
                fields << field;
        out += fields.join(QStringLiteral("  ")).toUtf8() + '\n';
    }
    return out;
}

QByteArray showText(const KdcConfiguration &record, const std::array<Code, kSwitchCount> &codes, bool json)
{
    // The window and a write keep only what the name box holds.
    const QString opened = ConfigurationFile::openedPanelName(record);
    // The warning appears only when opening would shorten the stored name; it names the name as it
    // would open.
    const QString nameCut = opened != record.panel
                                ? QStringLiteral("THE PANEL NAME IS LONGER THAN %1 CHARACTERS: IT OPENS AS \"%2\"")
                                      .arg(kPanelNameMaxLength)
                                      .arg(terminalSafe(opened))
                                : QString();
    // JSON gives the stored strings as they are, escaped by JSON; the text form passes each
    // through terminalSafe.
    if (json) {
        QJsonArray designations, codeList;
        for (int i = 0; i < kSwitchCount; ++i) {
            designations << record.designations[i];
            codeList << int(codes[i]);
        }
        QJsonObject object{{QStringLiteral("name"), record.panel},
                           {QStringLiteral("designations"), designations},
                           {QStringLiteral("codes"), codeList}};
        if (!nameCut.isEmpty())
            object.insert(QStringLiteral("status"), nameCut);
        return jsonLine(object);
    }
    QString text = QStringLiteral("PANEL NAME  %1\n").arg(terminalSafe(record.panel));
    if (!nameCut.isEmpty())
        text += nameCut + QLatin1Char('\n');
    for (int i = 0; i < kSwitchCount; ++i)
        text += QStringLiteral("%1  \"%2\"  %3\n")
                    .arg(rowName(i), terminalSafe(record.designations[i]), codeText(codes[i]));
    return text.toUtf8();
}

QByteArray reportText(const QList<PortReport> &reports, Shown what, const std::array<Code, kSwitchCount> &expected,
                      bool json)
{
    QByteArray out;
    for (const PortReport &report : reports) {
        const OperationResult &result = report.result;
        if (json) {
            // "ok" is true only when this report's exit status is kSucceeded, whatever the status
            // text says.
            QJsonObject object{{QStringLiteral("port"), report.device},
                               {QStringLiteral("ok"), exitStatusOf(report) == kSucceeded},
                               {QStringLiteral("status"), statusOf(report, what)},
                               {QStringLiteral("seconds"), report.seconds}};
            if (!report.problem.isEmpty())
                object.insert(QStringLiteral("problem"), report.problem);
            // A write reports no codes; read and verify do, with verify's differences numbered
            // from 1 like the switch names.
            if (what != Shown::Write)
                object.insert(QStringLiteral("codes"), codesJson(result.codesRead));
            if (what == Shown::Verify) {
                QJsonArray differences;
                for (int i : report.differences)
                    differences << i + 1;
                object.insert(QStringLiteral("differences"), differences);
            }
            // A negative failedSwitch means no switch failed, so the field is left out.
            if (result.failedSwitch >= 0)
                object.insert(QStringLiteral("failedSwitch"), result.failedSwitch + 1);
            out += jsonLine(object);
            continue;
        }
        QString text;
        // A PORT heading is printed only when there is more than one report to tell apart.
        if (reports.size() > 1)
            text += QStringLiteral("PORT %1\n").arg(terminalSafePath(report.device));
        const bool anyRead = std::any_of(result.codesRead.begin(), result.codesRead.end(),
                                         [](const auto &code) { return code.has_value(); });
        // A read that got no code at all prints only its status, not ten rows of "-".
        if (what == Shown::Read && anyRead) {
            for (int i = 0; i < kSwitchCount; ++i)
                text += QStringLiteral("%1  %2\n").arg(rowName(i), codeText(result.codesRead[i]));
        }
        // A verify lists only the switches that differ, the panel's code beside the file's.
        if (what == Shown::Verify) {
            for (int i : report.differences)
                text += QStringLiteral("%1  panel %2  file %3\n")
                            .arg(rowName(i), codeText(result.codesRead[i]), codeText(expected[i]));
        }
        // A verify's verdict follows the read's own status text.
        if (what == Shown::Verify && result.succeeded())
            text += result.statusText + QLatin1Char('\n');
        // The status names the port where it could not be opened.
        text += terminalSafePath(statusOf(report, what)) + QLatin1Char('\n');
        if (!report.problem.isEmpty())
            text += QStringLiteral("THE READING WAS NOT SAVED: %1\n").arg(terminalSafePath(report.problem));
        out += text.toUtf8();
    }
    return out;
}

QByteArray findText(const PanelFinder::Outcome &outcome, bool json)
{
    const QList<PortReport> &reports = outcome.reports;
    QByteArray out;
    // The widest terminal-safe device name sets the column, so the results line up.
    qsizetype width = 0;
    for (const PortReport &report : reports)
        width = std::max(width, terminalSafePath(report.device).size());
    for (const PortReport &report : reports) {
        const OperationResult &result = report.result;
        const bool answered = result.succeeded();
        // A port is "skipped" only when it could not be opened; any other failure is "no answer".
        const QString skipped =
            result.outcome == OperationOutcome::PortNotOpened ? openProblem(result.portError) : QString();
        if (json) {
            QJsonObject object{{QStringLiteral("port"), report.device}, {QStringLiteral("answered"), answered}};
            if (!skipped.isEmpty())
                object.insert(QStringLiteral("skipped"), skipped);
            out += jsonLine(object);
            continue;
        }
        const QString said = answered            ? QStringLiteral("a panel answered")
                             : skipped.isEmpty() ? QStringLiteral("no answer")
                                                 : QStringLiteral("skipped: ") + skipped;
        out += (terminalSafePath(report.device).leftJustified(width) + QStringLiteral("  ") + said + u'\n').toUtf8();
    }
    // The closing status line is for text only; JSON lines carry no summary.
    if (!json)
        out += terminalSafePath(outcome.statusText(false)).toUtf8() + '\n';
    return out;
}

int findStatus(const PanelFinder::Outcome &outcome)
{
    // Checked in this order: no port to try gives kPortNotOpened, ports tried but no panel found
    // gives kNoResponse, otherwise kSucceeded.
    return outcome.noPorts() ? kPortNotOpened : outcome.found.isEmpty() ? kNoResponse : kSucceeded;
}

QString problemLine(const PortReport &report)
{
    const QString problem = problemOf(report);
    // An empty string lets the caller skip reports without a problem.
    return problem.isEmpty() ? QString() : QStringLiteral("kdr-panel: %1: %2").arg(report.device, problem);
}

} // namespace kdr::cli

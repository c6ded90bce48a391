// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialPorts.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>

#include <mutex>

namespace kdr {

namespace {
// The status box's limit in characters, counting the ellipsis that shortDeviceName puts in front
// of a cut name.
constexpr qsizetype kShortNameLength = 24;
}

QString SerialPortDescription::label() const
{
    // Parts that are not known are left out with their separators; for example "COM3" with no
    // description and manufacturer "FTDI" gives "COM3 (FTDI)".
    QString text = device;
    if (!description.isEmpty())
        text += QStringLiteral(" \u2014 ") + description;
    if (const QString madeBy = maker(); !madeBy.isEmpty())
        text += QStringLiteral(" (") + madeBy + QLatin1Char(')');
    return text;
}

QString SerialPortDescription::maker() const
{
    QStringList known;
    // Empty parts are skipped so that no stray comma appears; when both are empty the result is
    // empty, and label() then adds no brackets.
    for (const QString &part : {manufacturer, serialNumber})
        if (!part.isEmpty())
            known << part;
    return known.join(QStringLiteral(", "));
}

QString SerialPortDescription::usbId() const
{
    // Both identifiers are needed; each is printed as four lowercase hex digits padded with zeros,
    // so vendor 0x403 becomes "0403".
    if (!vendorId || !productId)
        return {};
    return QStringLiteral("%1:%2").arg(*vendorId, 4, 16, QLatin1Char('0')).arg(*productId, 4, 16, QLatin1Char('0'));
}

QList<SerialPortDescription> availableSerialPorts()
{
    // One at a time: the system's device library (libudev on Linux) keeps state of its
    // own that the ports' threads, each looking up its adapter, would share.
    static std::mutex asking;
    const std::lock_guard lock(asking);
    QList<SerialPortDescription> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        // "COM3", as Device Manager names it, rather than its device path "\\.\COM3".
        const QString device = info.portName();
#else
        const QString device = info.systemLocation();
#endif
        // The identifiers stay empty unless the system reports them.
        SerialPortDescription port{device,       info.description(), info.manufacturer(), info.serialNumber(),
                                   std::nullopt, std::nullopt};
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        ports << port;
    }
    return ports;
}

SerialPortDescription describedPort(const QString &device)
{
    // Empty when the name is no existing file path, such as a Windows COM name or a missing
    // device; then only an exact name match counts.
    const QString target = QFileInfo(device).canonicalFilePath();
    for (SerialPortDescription known : availableSerialPorts()) {
        if (known.device == device || (!target.isEmpty() && QFileInfo(known.device).canonicalFilePath() == target)) {
            // The caller's own name is kept, such as a link under /dev/serial/by-id, rather than
            // the name the system lists.
            known.device = device;
            return known;
        }
    }
    return {device, {}, {}, {}, std::nullopt, std::nullopt};
}

QString systemDevicePath(const QString &device)
{
#ifdef Q_OS_WIN
    return device;
#else
    return device.contains(QLatin1Char('/')) ? device : QStringLiteral("/dev/") + device;
#endif
}

QString shortDeviceName(const QString &device)
{
    // For a long link whose target "/dev/ttyUSB0" fits, the target is shown; otherwise the name
    // becomes "…" plus its last 23 characters, 24 in all.
    if (device.size() <= kShortNameLength)
        return device;
    QString target = QFileInfo(device).canonicalFilePath();
    if (!target.isEmpty() && target.size() <= kShortNameLength)
        return target;
    return QStringLiteral("\u2026") + device.right(kShortNameLength - 1);
}

} // namespace kdr

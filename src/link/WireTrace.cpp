// SPDX-License-Identifier: GPL-3.0-or-later
#include "WireTrace.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>

namespace kdr {

// Debug messages are off by default; the wire trace goes to the log only when logging rules enable
// debug output for this category.
Q_LOGGING_CATEGORY(lcWire, "kdr.link", QtWarningMsg)

namespace {

// Started when the program is loaded, so that the trace's times count from its start.
const QElapsedTimer kProgramClock = [] {
    QElapsedTimer clock;
    clock.start();
    return clock;
}();

const char *arrow(WireDirection direction)
{
    switch (direction) {
    case WireDirection::Sent:
        return "->";
    case WireDirection::Received:
        return "<-";
    case WireDirection::Dropped:
        // Padded to two characters so that the columns line up with the other arrows.
        return "x ";
    }
    return "";
}

// Where the trace is kept in memory too, if anywhere.
std::atomic<WireTraceMemory *> kept = nullptr;

} // namespace

void traceWire(const QString &device, WireDirection direction, const QByteArray &bytes)
{
    // The pointer is loaded once, so that the check and the add below use the same memory even if
    // another thread replaces it meanwhile.
    WireTraceMemory *memory = kept;
    if ((!lcWire().isDebugEnabled() && !memory) || bytes.isEmpty())
        return;
    // For example, 1234567 ns gives "1.235", and a line reads "1.235 ms COM3 -> 02 1f".
    const double ms = double(kProgramClock.nsecsElapsed()) / 1e6;
    const QString line = QStringLiteral("%1 ms %2 %3 %4")
                             .arg(QString::number(ms, 'f', 3), device, QLatin1String(arrow(direction)),
                                  QString::fromLatin1(bytes.toHex(' ')));
    qCDebug(lcWire).noquote() << line;
    if (memory)
        memory->add(device, QStringLiteral("%1: %2").arg(QLatin1String(lcWire().categoryName()), line));
}

bool wireTraced()
{
    // This lets callers skip gathering bytes when neither the log nor a memory would take them.
    return lcWire().isDebugEnabled() || kept != nullptr;
}

void keepWireTraceIn(WireTraceMemory *memory)
{
    // Any memory registered before is replaced.
    kept = memory;
}

void forgetWireTraceIn(WireTraceMemory *memory)
{
    // The pointer is cleared only while it is still this memory, so a newer memory registered
    // since stays in place.
    kept.compare_exchange_strong(memory, nullptr);
}

void traceOperationBegins(const QString &device, const QString &what)
{
    if (WireTraceMemory *memory = kept)
        memory->begin(device, what);
}

void traceOperationEnds(const QString &device, const QString &outcome)
{
    if (WireTraceMemory *memory = kept)
        memory->end(device, outcome);
}

void traceCommandBegins(const QString &what)
{
    if (WireTraceMemory *memory = kept)
        memory->beginCommand(what);
}

void traceCommandEnds(const QString &outcome)
{
    if (WireTraceMemory *memory = kept)
        memory->endCommand(outcome);
}

void WireTraceMemory::keepRoom()
{
    // Oldest entries go first; the callers already hold the mutex.
    while (m_operations.size() > size_t(kOperations))
        m_operations.pop_front();
}

void WireTraceMemory::beginCommand(const QString &what)
{
    const std::lock_guard lock(m_mutex);
    // The new entry is marked as a command and has no ports yet; the operations of its ports join
    // it through begin().
    m_operations.push_back({what, QDateTime::currentDateTimeUtc(), {}, {}, {}, 0, false, true});
    keepRoom();
}

void WireTraceMemory::endCommand(const QString &outcome)
{
    const std::lock_guard lock(m_mutex);
    // The newest command not yet ended is closed; without one, nothing changes.
    for (auto operation = m_operations.rbegin(); operation != m_operations.rend(); ++operation) {
        if (operation->command && !operation->ended.isValid()) {
            operation->ended = QDateTime::currentDateTimeUtc();
            operation->outcome = outcome;
            return;
        }
    }
}

void WireTraceMemory::begin(const QString &device, const QString &what)
{
    const std::lock_guard lock(m_mutex);
    // While a command is open, each port's operation becomes one more part of it, so a command
    // that spans several ports stays a single entry.
    const auto command = std::find_if(m_operations.rbegin(), m_operations.rend(), [](const Operation &operation) {
        return operation.command && !operation.ended.isValid();
    });
    if (command != m_operations.rend()) {
        command->ports.append({device, {}, false, {}});
        return;
    }
    m_operations.push_back({what, QDateTime::currentDateTimeUtc(), {}, {}, {{device, {}, false, {}}}, 0, false, false});
    keepRoom();
}

std::pair<WireTraceMemory::Operation *, WireTraceMemory::PortPart *> WireTraceMemory::running(const QString &device)
{
    // Newest first: the device's latest part that has not ended takes the lines.
    for (auto operation = m_operations.rbegin(); operation != m_operations.rend(); ++operation)
        for (PortPart &part : operation->ports)
            if (part.device == device && !part.ended)
                return {&*operation, &part};
    return {nullptr, nullptr};
}

void WireTraceMemory::end(const QString &device, const QString &outcome)
{
    const std::lock_guard lock(m_mutex);
    const auto [operation, part] = running(device);
    if (!part)
        return;
    part->ended = true;
    part->outcome = outcome;
    // A standalone operation ends with its only port; a command ends only through endCommand().
    if (!operation->command) {
        operation->ended = QDateTime::currentDateTimeUtc();
        operation->outcome = outcome;
    }
}

void WireTraceMemory::add(const QString &device, const QString &line)
{
    const std::lock_guard lock(m_mutex);
    const auto [operation, part] = running(device);
    if (!part)
        return;
    // The budget is shared by all of an operation's ports; a 30-character ASCII line costs 31
    // bytes.
    const qsizetype bytes = line.toUtf8().size() + 1; // and its line end
    // Lines over the limit are dropped and the operation is flagged as cut; a later, shorter line
    // may still fit.
    if (operation->bytes + bytes > kOperationBytes) {
        operation->cut = true;
        return;
    }
    part->lines << line;
    operation->bytes += bytes;
}

QList<WireTraceMemory::Operation> WireTraceMemory::operations() const
{
    const std::lock_guard lock(m_mutex);
    // A copy made under the lock, so readers on other threads see a consistent snapshot.
    return QList<Operation>(m_operations.begin(), m_operations.end());
}

} // namespace kdr

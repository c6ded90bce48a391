// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>
#include <utility>

namespace kdr {

// The wire trace: every byte sent to and received from a panel, in hex, with the
// milliseconds since the program started and the port. Off by default; switched on
// with QT_LOGGING_RULES="kdr.link.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcWire)

enum class WireDirection { Sent, Received, Dropped };

void traceWire(const QString &device, WireDirection direction, const QByteArray &bytes);
// Whether anything is traced: to the log, or to a memory.
bool wireTraced();

// The wire trace kept in memory, for a program without a terminal to trace to (the
// window): the last twenty operations, each with what it was, when it began and
// ended, how it ended, and for each port it used, how that port's part ended and its
// trace lines as --trace shows them (at most 64 KiB of UTF-8 an operation). A
// command over several ports at once (finding the panel) is one operation, with a
// part for each port. Safe from any thread.
class WireTraceMemory {
public:
    static constexpr int kOperations = 20;
    static constexpr qsizetype kOperationBytes = qsizetype(64) * 1024;

    struct PortPart {
        QString device;
        QString outcome;
        bool ended = false;
        QStringList lines;
    };
    struct Operation {
        QString what;
        QDateTime began; // UTC: the ports' threads ask for no local time
        QDateTime ended;
        QString outcome;
        QList<PortPart> ports;
        qsizetype bytes = 0;
        bool cut = false;     // lines were left out, past the bound
        bool command = false; // a command over several ports
    };
    QList<Operation> operations() const;

    // A command over several ports begins: until it ends, each port's operation is a
    // part of it.
    void beginCommand(const QString &what);
    void endCommand(const QString &outcome);
    // A port's operation: an operation of its own, or its part of the command running.
    void begin(const QString &device, const QString &what);
    void end(const QString &device, const QString &outcome);
    // Filed under the port's operation that runs; a line of no operation is dropped.
    void add(const QString &device, const QString &line);

private:
    // The newest operation with a running part at the port (under the lock).
    std::pair<Operation *, PortPart *> running(const QString &device);
    void keepRoom();

    mutable std::mutex m_mutex;
    std::deque<Operation> m_operations;
};

// Every trace line and operation goes to this memory too, from now on; the memory
// must outlive its use. forget…() ends that, if this memory is still the one.
void keepWireTraceIn(WireTraceMemory *memory);
void forgetWireTraceIn(WireTraceMemory *memory);
// Where a panel operation begins and ends, for the memory.
void traceOperationBegins(const QString &device, const QString &what);
void traceOperationEnds(const QString &device, const QString &outcome);
// Where a command over several ports begins and ends.
void traceCommandBegins(const QString &what);
void traceCommandEnds(const QString &outcome);

} // namespace kdr

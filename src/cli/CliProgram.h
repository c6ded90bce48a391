// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliRequest.h"

#include "files/KdcFormat.h"
#include "link/InProcessLine.h"
#include "link/SerialPorts.h"
#include "operations/PanelFinder.h"
#include "operations/PortEngine.h"
#include "sheet/ConfigurationSheet.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

namespace kdr {
class RecordKeeper;
}

namespace kdr::cli {

// kdr-panel's work for one request: checks the file before any port is opened,
// runs the panel operation on every port at once, prints what came of it and
// ends the event loop with the exit status.
class CliProgram : public QObject {
    Q_OBJECT
public:
    explicit CliProgram(CliRequest request, QObject *parent = nullptr);
    ~CliProgram() override;

    // Starts the work; the application's event loop ends with the exit status.
    void start();
    // Ctrl+C, SIGTERM or SIGHUP: every port stops at once; the program ends with
    // 128 + signal.
    void stop(int signalNumber);
    // Every port talks to the peer of this line instead (a panel simulated inside the
    // program); the line must outlive the program's work.
    void useInProcessLine(InProcessLine *line) { m_line = line; }
    // Where the system's list of serial ports comes from (replaced by tests).
    void setPortLister(std::function<QList<SerialPortDescription>()> lister) { m_portLister = std::move(lister); }

private:
    int showPorts();
    int showFile();
    bool loadFile();
    // read --output, --sheet: false, said, when the reading could not be saved there,
    // or its sheet not made there.
    bool outputCanBeSaved() const;
    // What a reading's sheet must never replace.
    ConfigurationSheet::KeptFiles keptFromSheet() const;
    // --log: false, said, when the record cannot be written; found before a port opens.
    bool recordCanBeKept();
    // Starts the work, stopped at once after a signal that came first.
    template<typename Work>
    void startWork(std::unique_ptr<Work> work);
    void runStation();
    void runFind();
    void runOnPorts();
    // A port's work: the operation, then what the command makes of it (a verify's
    // differences, the reading saved).
    PortReport workOnPort(PortWorker &worker) const;
    void portsEnded(const QList<PortReport> &reports);
    void concludeRead(PanelSession &session, PortReport &report) const;
    // The name a reading is saved and drawn under: --name, else the file's base name.
    QString readingPanelName() const;
    // What the command makes of a port's operation.
    Shown shown() const;
    void finish(int status);
    void show(const QByteArray &text);

    CliRequest m_request;
    std::optional<KdcConfiguration> m_configuration;
    std::array<Code, kSwitchCount> m_fileCodes{}; // what a write sends, and a verify expects
    QByteArray m_fileBytes;
    std::unique_ptr<RecordKeeper> m_keeper;
    // The command's work on its ports (the engine, the finder or the station), and how
    // it is stopped.
    std::unique_ptr<QObject> m_work;
    std::function<void()> m_stopWork;
    InProcessLine *m_line = nullptr;
    std::function<QList<SerialPortDescription>()> m_portLister = availableSerialPorts;
    int m_stoppedBy = 0;
    bool m_outputFailed = false;
};

} // namespace kdr::cli

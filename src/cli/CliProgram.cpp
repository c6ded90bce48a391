// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliProgram.h"

#include "CliReport.h"
#include "LogCommand.h"
#include "SheetCommands.h"
#include "StationProgram.h"

#include "files/ConfigurationFile.h"
#include "link/PanelPort.h"
#include "model/HeadlessPanelView.h"
#include "operations/PanelSession.h"
#include "production/ProgrammingFile.h"
#include "production/RecordKeeper.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

namespace kdr::cli {

namespace {

// A panel name from a file name, as the name box would take it: what a file can
// store, without control characters, no longer than the box takes.
QString panelNameFrom(const QString &text)
{
    // A name that passes through unchanged is one a file stores as given; start() compares against
    // this to refuse a --name the file would alter.
    return Kdc::typeablePart(text).left(kPanelNameMaxLength);
}

} // namespace

CliProgram::CliProgram(CliRequest request, QObject *parent) : QObject(parent), m_request(std::move(request)) {}

CliProgram::~CliProgram() = default;

void CliProgram::show(const QByteArray &text)
{
    // Results that nobody gets (a full disk, a closed pipe) are no success.
    if (writeText(Stream::Out, text) || m_outputFailed)
        return;
    m_outputFailed = true;
    complain(QStringLiteral("kdr-panel: standard output: could not write: %1").arg(lastWriteError()));
}

void CliProgram::finish(int status)
{
    // Statuses of 128 and above come from a signal and are kept; any other is raised to at least
    // kOutputFailed, so a run that succeeded (0) but lost its output does not end as success.
    if (m_outputFailed && status < 128)
        status = std::max(status, int(kOutputFailed));
    // The exit is queued: finish() is often reached from start() before QCoreApplication::exec()
    // runs, and QCoreApplication::exit() does nothing while no event loop is running.
    QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
}

void CliProgram::start()
{
    // The main program's message handler passes only kdr.* categories to standard error, so this
    // rule is what makes the link's wire trace appear there.
    if (m_request.trace)
        QLoggingCategory::setFilterRules(QStringLiteral("kdr.link.debug=true"));
    // Each case either finishes at once with a status or starts work whose finished signal calls
    // finish() later.
    switch (m_request.command) {
    case Command::Ports:
        return finish(showPorts());
    case Command::Show:
        return finish(showFile());
    case Command::Read:
        // An empty --name is allowed here (the name then comes from --output); a given one is
        // refused when panelNameFrom would change it, for example by cutting it to
        // kPanelNameMaxLength.
        if (!m_request.panelName.isEmpty() && panelNameFrom(m_request.panelName) != m_request.panelName) {
            complain(
                QStringLiteral("kdr-panel: --name: a configuration file cannot store \"%1\"").arg(m_request.panelName));
            return finish(kUsage);
        }
        // Both checks come before any port opens: where the reading and sheet go counts as a usage
        // mistake, an unkeepable record as an output failure.
        if (!outputCanBeSaved())
            return finish(kUsage);
        if (!recordCanBeKept())
            return finish(kOutputFailed);
        return runOnPorts();
    case Command::Write:
    case Command::Verify:
    case Command::Station:
        // The file must load before recordCanBeKept, which takes the file's bytes, codes and panel
        // name from the members loadFile fills.
        if (!loadFile())
            return finish(kUsage);
        if (!recordCanBeKept())
            return finish(kOutputFailed);
        return m_request.command == Command::Station ? runStation() : runOnPorts();
    case Command::Log:
        return finish(showRecord(m_request));
    case Command::Sheet: {
        if (!loadFile())
            return finish(kUsage);
        // The sheet may never overwrite the configuration file it was drawn from.
        const ConfigurationSheet::KeptFiles kept{{m_request.file, QStringLiteral("the configuration file")}};
        if (!sheetCanBeMade(m_request.output, kept))
            return finish(kUsage);
        // What a window would show after opening the file: its panel name as the box
        // takes it, its designations and the codes it writes.
        return finish(
            makeSheet(m_request.output,
                      ConfigurationSheet::contentOf(ConfigurationFile::openedPanelName(*m_configuration),
                                                    m_request.file, m_fileCodes, m_configuration->designations),
                      kept));
    }
    case Command::Find:
        return runFind();
    }
}

bool CliProgram::recordCanBeKept()
{
    if (m_request.log.isEmpty())
        return true;
    // Only write and station record the codes they send; read and verify pass no codes.
    const bool writes = m_request.command == Command::Write || m_request.command == Command::Station;
    m_keeper = std::make_unique<RecordKeeper>(
        m_request.log,
        RecordKeeper::Run{recordedCommandName(m_request.command), m_request.file, m_fileBytes,
                          m_configuration ? ConfigurationFile::openedPanelName(*m_configuration) : readingPanelName(),
                          writes ? std::optional(m_fileCodes) : std::nullopt});
    // The record's place is tried once here, before any panel is touched; the callers turn a
    // failure into kOutputFailed.
    const QString problem = m_keeper->problemAppending();
    if (problem.isEmpty())
        return true;
    // A panel must never be programmed, or read, without its record.
    complain(QStringLiteral("kdr-panel: %1: cannot keep the record there: %2").arg(m_request.log, problem));
    return false;
}

template<typename Work>
void CliProgram::startWork(std::unique_ptr<Work> work)
{
    // The raw pointer is taken before ownership moves into m_work; m_work keeps the object alive
    // as long as the program, so m_stopWork stays valid.
    Work *started = work.get();
    m_stopWork = [started] { started->stop(); };
    m_work = std::move(work);
    // A signal that came before any work existed set m_stoppedBy; the work is stopped before it
    // starts so it ends at once, and its finished handler reports 128 + that signal.
    if (m_stoppedBy)
        started->stop();
    started->start();
}

void CliProgram::runStation()
{
    auto station = std::make_unique<StationProgram>(
        m_request, Station::Setup{m_request.ports, *m_configuration, m_request.count, m_keeper.get(), m_line});
    connect(station.get(), &StationProgram::finished, this,
            [this](int status) { finish(m_stoppedBy ? 128 + m_stoppedBy : status); });
    startWork(std::move(station));
}

ConfigurationSheet::KeptFiles CliProgram::keptFromSheet() const
{
    // Without --output there is no file for a sheet to replace.
    if (m_request.output.isEmpty())
        return {};
    return {{m_request.output, QStringLiteral("the file the reading is saved in")}};
}

bool CliProgram::outputCanBeSaved() const
{
    // Found before a port is opened, not after the whole panel was read.
    if (!m_request.sheet.isEmpty() && !sheetCanBeMade(m_request.sheet, keptFromSheet()))
        return false;
    if (m_request.output.isEmpty())
        return true;
    QString problem = ConfigurationFile::problemSavingTo(m_request.output);
    // Without --name the output's complete base name must yield a name: "front.kdc" gives "front",
    // "a.b.kdc" gives "a.b"; one that panelNameFrom empties entirely is refused.
    if (problem.isEmpty() && m_request.panelName.isEmpty() &&
        panelNameFrom(QFileInfo(m_request.output).completeBaseName()).isEmpty())
        problem = QStringLiteral("its name gives no panel name (use --name)");
    if (problem.isEmpty())
        return true;
    complain(QStringLiteral("kdr-panel: %1: cannot save there: %2").arg(m_request.output, problem));
    return false;
}

void CliProgram::stop(int signalNumber)
{
    // Only the first signal is kept: Ctrl+C (SIGINT, 2) then SIGTERM still ends with 130.
    if (m_stoppedBy == 0)
        m_stoppedBy = signalNumber;
    // Commands with no work on ports have already finished or are finishing; here the exit takes
    // the signal's status.
    if (m_stopWork)
        m_stopWork();
    else
        finish(128 + signalNumber);
}

int CliProgram::showPorts()
{
    show(portsText(m_portLister(), m_request.json));
    return kSucceeded;
}

int CliProgram::showFile()
{
    if (!loadFile())
        return kUsage;
    // The codes as the file holds them, not as an open would select them.
    show(showText(*m_configuration, m_configuration->codes, m_request.json));
    return kSucceeded;
}

bool CliProgram::loadFile()
{
    const ProgrammingFile file = ProgrammingFile::load(m_request.file);
    // A file to show needs only to be read.
    if (!file.usable() && !(file.configuration && m_request.command == Command::Show)) {
        complain(QStringLiteral("kdr-panel: %1: %2").arg(m_request.file, file.problem));
        return false;
    }
    m_configuration = file.configuration;
    m_fileBytes = file.bytes;
    // These codes are what a write sends and what a verify compares against.
    m_fileCodes = file.codes;
    return true;
}

void CliProgram::concludeRead(PanelSession &session, PortReport &report) const
{
    // Differences are found only after a successful read; their indices are zero-based, and the
    // report shows them one-based.
    if (m_request.command == Command::Verify && report.result.succeeded()) {
        for (int i = 0; i < kSwitchCount; ++i)
            if (report.result.codesRead[i] != m_fileCodes[i])
                report.differences << i;
    }
    // Nothing is saved without --output or after a failed read, so report.problem stays empty
    // then.
    if (m_request.output.isEmpty() || !report.result.succeeded())
        return;
    // Saved as the window saves after a read: empty designations, the codes collected from the lists.
    WorkingState &state = session.state();
    HeadlessPanelView &view = session.headlessView();
    const QString name = readingPanelName();
    view.setPanelNameText(name);
    collectCodesForWriting(state, view);
    // Kdc::format gives no line when the name cannot be stored; the problem is chosen in that
    // order (no name, unstorable name, then the save's own error), empty only after a successful
    // save.
    const auto line = Kdc::format(ConfigurationFile::configurationOf(state, view));
    const QString problem = name.isEmpty() ? QStringLiteral("no panel name (use --name)")
                            : !line        ? QStringLiteral("the panel name holds a character the file cannot store")
                                           : ConfigurationFile::save(m_request.output, *line);
    // The record learns of the saved file only when it was written.
    if (!problem.isEmpty())
        report.problem = QStringLiteral("%1: could not save: %2").arg(m_request.output, problem);
    else if (m_keeper)
        m_keeper->setSavedFile(m_request.output, *line);
}

QString CliProgram::readingPanelName() const
{
    // --name wins; otherwise the output's base name, and with neither the name is empty.
    if (m_request.panelName.isEmpty() && !m_request.output.isEmpty())
        return panelNameFrom(QFileInfo(m_request.output).completeBaseName());
    return m_request.panelName;
}

void CliProgram::runFind()
{
    // Every port the system lists, where none was named.
    QStringList ports = m_request.ports;
    // The lister is asked once; its device names become the ports to try.
    if (ports.isEmpty())
        for (const SerialPortDescription &port : m_portLister())
            ports << port.device;
    // The line is captured by value so each session can be pointed at the simulated panel without
    // reaching into the program.
    auto finder = std::make_unique<PanelFinder>(ports, [line = m_line](PanelSession &session) {
        if (line)
            session.port().useInProcessLine(line);
    });
    connect(finder.get(), &PanelFinder::finished, this, [this](const PanelFinder::Outcome &outcome) {
        show(findText(outcome, m_request.json));
        // JSON output carries no summary line, so where no port was there to try the
        // plain-language status also goes to standard error.
        if (outcome.noPorts() && m_request.json)
            complain(QStringLiteral("kdr-panel: ") + outcome.statusText(false));
        // A signal's status replaces the finder's own outcome.
        finish(m_stoppedBy ? 128 + m_stoppedBy : findStatus(outcome));
    });
    startWork(std::move(finder));
}

PortReport CliProgram::workOnPort(PortWorker &worker) const
{
    PanelSession &session = worker.session();
    if (m_line)
        session.port().useInProcessLine(m_line);
    // A write loads the file into the session's state and view first, since the panel work sends
    // what they hold.
    if (m_request.command == Command::Write)
        ConfigurationFile::apply(*m_configuration, session.state(), session.headlessView());
    // The record says the operation began before anything is sent, and how it ended
    // before its result is shown.
    std::optional<RecordKeeper::Begun> begun;
    // With a record, nothing is sent until its beginning is written; if that fails the port
    // reports Interrupted with the record's problem and the panel is left untouched.
    if (m_keeper) {
        begun = m_keeper->begin(session.device());
        if (!begun->problem.isEmpty()) {
            PortReport report = PortReport::of(session.device());
            report.result.outcome = OperationOutcome::Interrupted;
            report.recordProblem = begun->problem;
            return report;
        }
    }
    // Read and verify run the same read; they differ only in what concludeRead makes of it.
    PortReport report = runPanelWork(session, m_request.command == Command::Write ? PanelWork::Write : PanelWork::Read);
    concludeRead(session, report);
    // The end is recorded after concludeRead, so it sees the verify's differences and any save
    // problem; begun always holds a value when m_keeper is set.
    if (m_keeper)
        report.recordProblem = m_keeper->end(*begun, report, statusOf(report, shown()), exitStatusOf(report));
    return report;
}

Shown CliProgram::shown() const
{
    // Any command other than write and verify, read included, is shown as a read.
    return m_request.command == Command::Write    ? Shown::Write
           : m_request.command == Command::Verify ? Shown::Verify
                                                  : Shown::Read;
}

void CliProgram::runOnPorts()
{
    // The engine calls workOnPort for each port in the request; capturing this holds because the
    // program owns the engine through m_work.
    auto engine =
        std::make_unique<PortEngine>(m_request.ports, [this](PortWorker &worker) { return workOnPort(worker); });
    connect(engine.get(), &PortEngine::finished, this, &CliProgram::portsEnded);
    startWork(std::move(engine));
}

void CliProgram::portsEnded(const QList<PortReport> &reports)
{
    // All reports go to standard output first, then each port's problem to standard error.
    show(reportText(reports, shown(), m_fileCodes, m_request.json));
    int status = kSucceeded;
    for (const PortReport &report : reports) {
        if (const QString line = problemLine(report); !line.isEmpty())
            complain(line);
        // The exit status is the largest any port produced, so the worst port decides.
        status = std::max(status, exitStatusOf(report));
        if (!m_request.sheet.isEmpty() && report.result.succeeded()) {
            std::array<Code, kSwitchCount> read{};
            for (int i = 0; i < kSwitchCount; ++i)
                read[i] = report.result.codesRead[i].value_or(kCodeNotAssigned);
            const SheetContent sheet = ConfigurationSheet::contentOf(readingPanelName(), m_request.output, read);
            status = std::max(status, makeSheet(m_request.sheet, sheet, keptFromSheet()));
        }
        if (!report.recordProblem.isEmpty()) {
            complain(QStringLiteral("kdr-panel: %1: could not write: %2").arg(m_request.log, report.recordProblem));
            // A record that could not be written raises the status to at least kOutputFailed, even
            // when the panel work succeeded.
            status = std::max(status, int(kOutputFailed));
        }
    }
    // After a signal, 128 + signal replaces whatever the ports produced.
    finish(m_stoppedBy ? 128 + m_stoppedBy : status);
}

} // namespace kdr::cli

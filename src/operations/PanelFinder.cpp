// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelFinder.h"

#include "PanelSession.h"

#include "link/SerialPorts.h"
#include "link/WireTrace.h"
#include "model/StatusTexts.h"

#include <algorithm>

namespace kdr {

// The cases are checked in order: no reports at all means no ports, then no port that answered,
// then the port that was found. For example, four reports with none succeeding give "NO SWITCH
// PANEL ANSWERED ON 4 PORTS".
QString PanelFinder::Outcome::statusText(bool shortName) const
{
    if (noPorts())
        return StatusTexts::kNoSerialPorts;
    if (found.isEmpty())
        return StatusTexts::noPanelAnswered(reports.size());
    return StatusTexts::panelFoundOn(shortName ? shortDeviceName(found) : found);
}

// Each port's worker runs prepare on its session, if one is given, and then only the Greet work.
PanelFinder::PanelFinder(const QStringList &ports, const std::function<void(PanelSession &)> &prepare, QObject *parent)
    : QObject(parent), m_engine(std::make_unique<PortEngine>(ports, [prepare](PortWorker &worker) {
          if (prepare)
              prepare(worker.session());
          return runPanelWork(worker.session(), PanelWork::Greet);
      }))
{
    // Once every port has reported, the first report in the given order whose result succeeded
    // names the found port, even if a later port answered too.
    connect(m_engine.get(), &PortEngine::finished, this, [this](const QList<PortReport> &reports) {
        Outcome outcome{reports, {}};
        const auto answered = std::find_if(reports.begin(), reports.end(),
                                           [](const PortReport &report) { return report.result.succeeded(); });
        if (answered != reports.end())
            outcome.found = answered->device;
        // The command ends in the trace with the port's full name, before finished() is emitted.
        traceCommandEnds(outcome.statusText(false));
        emit finished(outcome);
    });
}

PanelFinder::~PanelFinder() = default;

void PanelFinder::start()
{
    // The command must begin in the trace before the engine starts, so that each port's operation
    // is filed as a part of it.
    traceCommandBegins(QStringLiteral("FIND"));
    m_engine->start();
}

void PanelFinder::stop()
{
    m_engine->stop();
}

} // namespace kdr

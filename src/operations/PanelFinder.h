// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PortEngine.h"

#include "model/StatusBox.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace kdr {

// Finding the panel: every port greeted at once with the handshake alone (six "A" at
// most, nothing else); the first port, in the order given, whose panel answered is
// where it is. The whole search is one operation in the wire trace's memory. With no
// port to search it ends at once.
class PanelFinder : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        QList<PortReport> reports; // a port each, in the order given
        QString found;             // the port the panel answered on, or empty

        bool noPorts() const { return reports.isEmpty(); }
        // "SWITCH PANEL FOUND ON COM3", "NO SWITCH PANEL ANSWERED ON 4 PORTS" or "NO
        // SERIAL PORTS"; the port as the status box names it, or as it was given.
        QString statusText(bool shortName) const;
        StatusColour colour() const { return found.isEmpty() ? StatusColour::Red : StatusColour::Green; }
    };

    // `prepare` runs on each port's worker before it greets (e.g. to give it a line).
    explicit PanelFinder(const QStringList &ports, const std::function<void(PanelSession &)> &prepare = {},
                         QObject *parent = nullptr);
    ~PanelFinder() override;

    void start();
    // Every port stops at its next wait; finished() follows.
    void stop();

signals:
    void finished(const kdr::PanelFinder::Outcome &outcome);

private:
    std::unique_ptr<PortEngine> m_engine;
};

} // namespace kdr

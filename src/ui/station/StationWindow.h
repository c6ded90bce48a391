// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "production/ProgrammingFile.h"
#include "production/Station.h"

#include <QDateTime>
#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kdr {

class InProcessLine;
class PortTile;
class RecordKeeper;

// The production station as a window, for line workers who do not use a terminal:
// panel after panel programmed at every port as they are plugged in, exactly as
// `kdr-panel station` does and on the same engine, with the same record. At the top
// what is programmed (the panel name, the file and the start of its SHA-256, the ten
// assignments) and where the record goes; a tile per port; at the bottom the totals
// since the station started and the last record entries. A failure sounds once.
//
// The station stops before the next panel when the record cannot be written (said in
// red). Closing the window while a panel is being programmed asks first; the station
// then stops between two frames, that panel's outcome is kept, and the window closes.
class StationWindow : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString file;                  // the configuration to program
        QStringList ports;             // empty: every port the system lists
        QString record;                // empty: the file's name with .jsonl, beside it
        InProcessLine *line = nullptr; // every port talks to this line's far end instead
    };
    // A question with a yes or no answer, asked before the station is stopped.
    using Question = std::function<bool(const QString &question)>;

    static const QString kTitle;
    static const QString kStopWhileProgramming, kStopQuestion;

    explicit StationWindow(Setup setup, QWidget *parent = nullptr);
    ~StationWindow() override;

    // The record's path beside a configuration file.
    static QString recordBeside(const QString &file);

    // Replaces the question box, e.g. by one that needs no person.
    void setQuestion(Question question) { m_question = std::move(question); }
    // Whether a failure (and, when chosen, a success) is sounded.
    void setSounds(std::function<void()> sound) { m_sound = std::move(sound); }

    bool running() const { return m_station && m_station->running(); }
    // In the order of the ports.
    QList<PortTile *> tiles() const;
    // What the banner under the header says, when anything: why the station stopped,
    // or cannot start.
    QString problem() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeFooter();
    // Starts the station, or says in the banner why it cannot.
    void start();
    void panelEnded(const StationPanel &panel, int exitStatus, const QString &status);
    void showTotals();
    void sayProblem(const QString &text);
    bool programming() const;
    // Esc and the stop button: asks, then stops every port.
    void askToStop();
    void addEntry(const QString &line);

    Setup m_setup;
    ProgrammingFile m_file;
    std::unique_ptr<RecordKeeper> m_keeper;
    std::unique_ptr<Station> m_station;
    QMap<QString, PortTile *> m_tiles;
    QDateTime m_since;
    QLabel *m_banner = nullptr;
    QLabel *m_totals = nullptr;
    QCheckBox *m_soundOnSuccess = nullptr;
    QPushButton *m_stop = nullptr;
    QListWidget *m_entries = nullptr;
    Question m_question;
    std::function<void()> m_sound;
    bool m_closing = false;
};

} // namespace kdr

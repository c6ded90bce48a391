// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationWindow.h"

#include "PortTile.h"
#include "StationFonts.h"

#include "ui/AccessibleInterfaces.h"
#include "ui/PanelArt.h"

#include "link/SerialPorts.h"
#include "model/StatusTexts.h"
#include "model/SwitchDecoding.h"
#include "production/RecordKeeper.h"
#include "record/RecordListing.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace kdr {

const QString StationWindow::kTitle = QStringLiteral("KDR PRODUCTION STATION");
const QString StationWindow::kStopWhileProgramming =
    QStringLiteral("A PANEL IS BEING PROGRAMMED. STOP THE STATION?\n\nThe panel being programmed stops between two "
                   "steps, is recorded as STOPPED and must be programmed again.");
const QString StationWindow::kStopQuestion = QStringLiteral("STOP THE STATION?");

namespace {

// The entries list holds at most this many lines, whether they come from the record at start or
// from panels since.
constexpr int kEntriesShown = 20;
// What a window's frame and title bar take at the most, beside its client area.
constexpr QSize kFrameRoom(16, 64);
constexpr int kTextPoints = 12;

// "SW1 B 4   SW2 N/A …": what each switch is given, in one line.
QString assignmentsOf(const std::array<Code, kSwitchCount> &codes)
{
    QStringList switches;
    for (int i = 0; i < kSwitchCount; ++i) {
        const Assignment assignment = assignmentOf(codes[i]);
        switches << QStringLiteral("SW%1 %2").arg(i + 1).arg(
            (assignment.module + QLatin1Char(' ') + assignment.channel).trimmed());
    }
    return switches.join(QStringLiteral("   "));
}

// A line that stays one line: its font shrinks to fit its width (to 8 points at the
// least), as the ten assignments must on a small screen at a large scale.
class OneLine : public QLabel {
public:
    OneLine(const QString &text, const QFont &font, QWidget *parent) : QLabel(text, parent), m_points(font.pointSize())
    {
        setFont(font);
        // Ignored horizontally, the text's width never widens the window; resizeEvent shrinks the
        // font instead.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Each resize starts again from m_points, so a label that grows gets its larger size back.
        // The font steps down one point at a time and stops at 8, even if the text still does not
        // fit.
        QFont fitting = font();
        fitting.setPointSize(m_points);
        while (fitting.pointSize() > 8 && QFontMetrics(fitting).horizontalAdvance(text()) > contentsRect().width())
            fitting.setPointSize(fitting.pointSize() - 1);
        if (fitting != font())
            setFont(fitting);
    }

private:
    int m_points; // the size it is drawn at where it fits
};

QString entryLine(const QDateTime &time, const QString &port, const QString &what, const QString &status)
{
    // With no what, no extra spaces are added: "10:02:03   COM3   " followed by the status. A
    // panel number such as "#3" gets three spaces after it.
    return QStringLiteral("%1   %2   %3%4")
        .arg(time.toLocalTime().toString(QStringLiteral("HH:mm:ss")), port,
             what.isEmpty() ? QString() : what + QStringLiteral("   "), status);
}

} // namespace

StationWindow::StationWindow(Setup setup, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), m_file(ProgrammingFile::load(m_setup.file)),
      m_since(QDateTime::currentDateTime())
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("StationWindow"));
    setWindowIcon(programIcon(IconKind::Tool));
    // Ports left empty become every device the system lists at construction, and a record left
    // empty goes beside the file.
    if (m_setup.ports.isEmpty())
        for (const SerialPortDescription &port : availableSerialPorts())
            m_setup.ports << port.device;
    if (m_setup.record.isEmpty())
        m_setup.record = recordBeside(m_setup.file);
    setWindowTitle(m_file.panelName().isEmpty() ? kTitle : kTitle + QStringLiteral(" \u2013 ") + m_file.panelName());
    // The default question is a message box whose default answer is No. setQuestion can replace
    // it.
    m_question = [this](const QString &question) {
        return QMessageBox::question(this, kTitle, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    m_sound = [] { QApplication::beep(); };

    auto *tiles = new QGridLayout;
    // Three columns above four ports, otherwise two. Tile i goes to row i / columns and column i %
    // columns, so with five ports the fourth (i = 3) is at row 1, column 0.
    const int columns = m_setup.ports.size() > 4 ? 3 : 2;
    for (const QString &port : std::as_const(m_setup.ports)) {
        auto *tile = new PortTile(port, describedPort(port).maker(), this);
        tiles->addWidget(tile, int(m_tiles.size()) / columns, int(m_tiles.size()) % columns);
        // m_tiles is a QMap and so is sorted by name; tiles() takes the order from m_setup.ports
        // instead.
        m_tiles.insert(port, tile);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeHeader());
    m_banner = new QLabel(this);
    m_banner->setFont(stationFont(font(), kTextPoints + 4, true));
    m_banner->setWordWrap(true);
    m_banner->setAutoFillBackground(true);
    QPalette red = m_banner->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    red.setColor(QPalette::WindowText, Qt::black);
    m_banner->setPalette(red);
    // The banner stays hidden until sayProblem, and problem() reads that visibility.
    m_banner->hide();
    layout->addWidget(m_banner);
    layout->addLayout(tiles, 1);
    layout->addWidget(makeFooter());

    // Esc asks to stop, as the button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &StationWindow::askToStop);

    // As large as it wants to be, within the screen it opens on, its frame and title
    // bar too.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(sizeHint().expandedTo(QSize(900, 640)).boundedTo(screen->availableSize() - kFrameRoom));
    // start runs last because showTotals and sayProblem need the footer and the banner built.
    start();
}

StationWindow::~StationWindow()
{
    // Its ports' threads end before what they write to goes.
    m_station.reset();
}

QList<PortTile *> StationWindow::tiles() const
{
    QList<PortTile *> inOrder;
    for (const QString &port : m_setup.ports)
        inOrder << m_tiles.value(port);
    return inOrder;
}

QString StationWindow::recordBeside(const QString &file)
{
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    // completeBaseName drops only the last suffix: "/x/coach.v2.kdc" gives "/x/coach.v2.jsonl". A
    // relative name is resolved to an absolute directory.
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".jsonl"));
}

QWidget *StationWindow::makeHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto line = [&](const QString &text, int points, bool bold) {
        auto *label = new QLabel(text, header);
        label->setFont(stationFont(font(), points, bold));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        return label;
    };
    line(QStringLiteral("PANEL NAME  %1").arg(m_file.panelName()), kTextPoints + 4, true)
        ->setObjectName(QStringLiteral("PanelName"));
    line(QStringLiteral("FILE  %1     SHA-256  %2")
             .arg(QDir::toNativeSeparators(QFileInfo(m_setup.file).absoluteFilePath()),
                  m_file.usable() ? m_file.sha256().left(12) : QString()),
         kTextPoints, false);
    // The assignments line exists only when the file could be used, since it shows the file's
    // codes.
    if (m_file.usable()) {
        auto *assignments = new OneLine(assignmentsOf(m_file.codes), stationFont(font(), kTextPoints, true), header);
        assignments->setObjectName(QStringLiteral("Assignments"));
        layout->addWidget(assignments);
    }
    line(QStringLiteral("RECORD  %1").arg(QDir::toNativeSeparators(QFileInfo(m_setup.record).absoluteFilePath())),
         kTextPoints, false);
    return header;
}

QWidget *StationWindow::makeFooter()
{
    auto *footer = new QWidget(this);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    m_totals = new QLabel(footer);
    m_totals->setFont(stationFont(font(), kTextPoints + 4, true));
    m_totals->setAccessibleName(QStringLiteral("TOTALS"));
    m_soundOnSuccess = new QCheckBox(QStringLiteral("SOUND ON SUCCESS TOO"), footer);
    m_soundOnSuccess->setFont(stationFont(font(), kTextPoints));
    m_stop = new QPushButton(QStringLiteral("STOP THE STATION (Esc)"), footer);
    m_stop->setFont(stationFont(font(), kTextPoints, true));
    connect(m_stop, &QPushButton::clicked, this, &StationWindow::askToStop);
    row->addWidget(m_totals, 1);
    row->addWidget(m_soundOnSuccess);
    row->addWidget(m_stop);
    layout->addLayout(row);
    auto *caption = new QLabel(QStringLiteral("LAST RECORD ENTRIES"), footer);
    caption->setFont(stationFont(font(), kTextPoints, true));
    m_entries = new QListWidget(footer);
    m_entries->setFont(stationFont(font(), kTextPoints));
    m_entries->setAccessibleName(caption->text());
    caption->setBuddy(m_entries);
    // It gives its room to the tiles first: on a small screen at a large scale, three
    // entries are still shown.
    m_entries->setMinimumHeight(QFontMetrics(m_entries->font()).height() * 3 + 2 * m_entries->frameWidth());
    layout->addWidget(caption);
    layout->addWidget(m_entries);
    setTabOrder(m_soundOnSuccess, m_stop);
    setTabOrder(m_stop, m_entries);
    return footer;
}

void StationWindow::start()
{
    showTotals();
    // The checks come in order: the file, then the ports, then the record. At the first one that
    // fails, the banner says why and no Station is made, so running() stays false.
    if (!m_file.usable())
        return sayProblem(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_setup.file), m_file.problem.toUpper()));
    if (m_setup.ports.isEmpty())
        return sayProblem(StatusTexts::kNoSerialPorts);
    m_keeper = std::make_unique<RecordKeeper>(
        m_setup.record,
        RecordKeeper::Run{QStringLiteral("station"), m_setup.file, m_file.bytes, m_file.panelName(), m_file.codes});
    // Nothing is programmed without its record.
    if (const QString problem = m_keeper->problemAppending(); !problem.isEmpty())
        return sayProblem(QStringLiteral("THE RECORD CANNOT BE WRITTEN: %1: %2")
                              .arg(QDir::toNativeSeparators(m_setup.record), problem.toUpper()));
    // What the record already holds, newest first.
    const QList<RecordEntry> earlier = RecordListing::operations(readRecord(m_setup.record).entries);
    // Only the last kEntriesShown operations are added. Each is inserted at the top, so the newest
    // ends up first: with 35 operations, i runs from 15 to 34 and operation 34 is at the top.
    for (qsizetype i = std::max<qsizetype>(0, earlier.size() - kEntriesShown); i < earlier.size(); ++i)
        addEntry(entryLine(earlier[i].time, earlier[i].port, {}, earlier[i].status));

    m_station = std::make_unique<Station>(
        Station::Setup{m_setup.ports, *m_file.configuration, 0, m_keeper.get(), m_setup.line});
    connect(m_station.get(), &Station::stateChanged, this, [this](const QString &port, const StationState &state) {
        // A state for a port that has no tile is ignored.
        if (PortTile *tile = m_tiles.value(port))
            tile->setState(state);
    });
    connect(m_station.get(), &Station::panelEnded, this, &StationWindow::panelEnded);
    connect(m_station.get(), &Station::stoppedFor, this, [this](const QString &, const QString &why) {
        sayProblem(QStringLiteral("THE STATION HAS STOPPED: ") + why.toUpper());
    });
    // Once every port has finished, the tiles show stopped and the stop button is disabled. A
    // close that was put off in closeEvent is done now.
    connect(m_station.get(), &Station::finished, this, [this] {
        for (PortTile *tile : std::as_const(m_tiles))
            tile->setStopped();
        m_stop->setEnabled(false);
        if (m_closing)
            close();
    });
    m_station->start();
}

void StationWindow::panelEnded(const StationPanel &panel, int exitStatus, const QString &status)
{
    // Only Exit::kSucceeded counts as programmed; any other status counts the panel as failed on
    // its tile.
    const bool programmed = exitStatus == Exit::kSucceeded;
    if (PortTile *tile = m_tiles.value(panel.port))
        tile->countPanel(programmed);
    addEntry(entryLine(QDateTime::currentDateTime(), panel.port, QStringLiteral("#%1").arg(panel.number), status));
    showTotals();
    // Every failure sounds. A success sounds only when the box is ticked.
    if (!programmed || m_soundOnSuccess->isChecked())
        m_sound();
}

void StationWindow::addEntry(const QString &line)
{
    m_entries->insertItem(0, line);
    // The newest entry goes on top and the oldest beyond kEntriesShown is removed. takeItem gives
    // the item back, so it is deleted here.
    while (m_entries->count() > kEntriesShown)
        delete m_entries->takeItem(m_entries->count() - 1);
}

void StationWindow::showTotals()
{
    // Before the station exists, which is when start first calls this, the totals are zero.
    const Station::Tally total = m_station ? m_station->total() : Station::Tally{};
    m_totals->setText(QStringLiteral("%1 PROGRAMMED   %2 FAILED   SINCE %3")
                          .arg(total.programmed)
                          .arg(total.failed)
                          .arg(m_since.toString(QStringLiteral("HH:mm"))));
}

void StationWindow::sayProblem(const QString &text)
{
    m_banner->setText(text);
    // The accessible name carries the text, so a screen reader gets the problem too.
    m_banner->setAccessibleName(text);
    m_banner->show();
}

QString StationWindow::problem() const
{
    return m_banner->isHidden() ? QString() : m_banner->text();
}

bool StationWindow::programming() const
{
    // Whether a panel is being programmed is read from the tiles' states, as the station last
    // reported them.
    return std::any_of(m_tiles.begin(), m_tiles.end(),
                       [](const PortTile *tile) { return tile->state().kind == StationState::Programming; });
}

void StationWindow::askToStop()
{
    // When the station is not running, nothing is asked and nothing is stopped.
    if (running() && m_question(programming() ? kStopWhileProgramming : kStopQuestion))
        m_station->stop();
}

void StationWindow::closeEvent(QCloseEvent *event)
{
    if (!running())
        return QWidget::closeEvent(event);
    // Only a panel being programmed is worth a question. It is never left without its
    // outcome: the window closes once every port has stopped.
    event->ignore();
    if (!m_closing && programming() && !m_question(kStopWhileProgramming))
        return;
    m_closing = true;
    m_station->stop();
}

} // namespace kdr

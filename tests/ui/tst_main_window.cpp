// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileDialogs.h"
#include "operations/PanelSession.h"
#include "link/PanelPort.h"
#include "link/PanelProtocol.h"
#include "link/SerialPorts.h"
#include "model/StatusTexts.h"
#include "ui/MainWindow.h"
#include "ui/ServiceMenu.h"
#include "ui/PortChooser.h"
#include "ui/Preferences.h"
#include "ui/SelectionList.h"
#include "ui/StatusTextBox.h"

#include "IsolatedSettings.h"

#include <sys/stat.h>
#include "PtyPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QAccessible>
#include <QElapsedTimer>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

#include <functional>

using namespace kdr;

namespace {

// The tool tip a person sees on pointing at a control.
QString shownToolTip(QWidget *widget)
{
    // The event goes through the widget's own handling, as a pointing person's would, and the tip
    // is read from QToolTip rather than from toolTip(). It is hidden at once so that the next call
    // reads only the tip its own event raises.
    QHelpEvent pointedAt(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &pointedAt);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown;
}

} // namespace

namespace {

// A control's object name and its rectangle in twips, as the drawing gives it; px() turns it into
// the pixels the window must use.
struct Expected {
    const char *name;
    int left, top, width, height; // twips
};

// The window's rectangles as the panel drawing gives them.
const Expected kFixedControls[] = {
    {"READ_CONFIG", 8280, 1680, 2535, 855}, {"WRITE_CONFIG", 8280, 3120, 2535, 855},
    {"READ_FILE", 240, 1680, 2415, 855},    {"WRITE_FILE", 240, 3000, 2415, 855},
    {"Text1", 3840, 1680, 3255, 615},       {"Image1", 3120, 1440, 4695, 7095},
    {"Label6", 4800, 7800, 1455, 255},      {"Text2", 4800, 8040, 1455, 285},
    {"Label14", 720, 6960, 1455, 615},      {"Shape1", 3240, 6720, 615, 975},
};

// The caption labels of SW1 to SW10 in switch order. The names skip Label6 and Label7, so the
// caption of SW n is found at index n - 1, never by building a name from n.
const char *const kCaptionNames[] = {"Label2", "Label3",  "Label4",  "Label5",  "Label8",
                                     "Label9", "Label10", "Label11", "Label12", "Label13"};

// Twips to pixels at 15 twips a pixel, each value truncated on its own: Text1's {3840, 1680, 3255,
// 615} becomes (256, 112, 217, 41). Because width and height are truncated apart from left and
// top, a right edge can land one pixel short of what converting the right edge itself would give.
QRect px(int l, int t, int w, int h)
{
    return QRect(l / 15, t / 15, w / 15, h / 15);
}

} // namespace

namespace {

// Counts the file dialogs a command would have opened.
struct CountingDialogs : FileDialogs {
    // Counts calls of all four overrides, so a test can prove a command opened no dialog at all
    // (0) or exactly one.
    int asked = 0;
    // The comma operator counts first, then answers as a cancelled dialog, so no file is ever
    // chosen, read or written.
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override
    {
        return ++asked, std::nullopt;
    }
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override
    {
        return ++asked, std::nullopt;
    }
    void showMessage(const QString &) override { ++asked; }
    // Discard lets a command that asks about unsaved edits go on without saving, while the
    // question is still counted.
    CloseAnswer askSaveChanges(LosingEdits) override { return ++asked, CloseAnswer::Discard; }
};

// Answers the close question and the save dialog as scripted.
struct ClosingDialogs : FileDialogs {
    // Cancel by default, so a close that asks keeps the window open unless a case says otherwise.
    CloseAnswer closeAnswer = CloseAnswer::Cancel;
    // Left empty, the save dialog acts as cancelled; set, it is the path every save dialog
    // returns.
    std::optional<QString> saveAs;
    // Counts only the unsaved-edits question, not the file dialogs or the messages.
    int questions = 0;
    // Each message shown, in order; serviceKitCommands reads the last one.
    QStringList messages;
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override { return saveAs; }
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override { return {}; }
    void showMessage(const QString &text) override { messages << text; }
    CloseAnswer askSaveChanges(LosingEdits) override { return ++questions, closeAnswer; }
};

// The window's dialogs replaced by a scripted kind; the window owns them.
template<typename Dialogs>
Dialogs *giveDialogs(MainWindow &window)
{
    // The raw pointer is taken before the move, since the unique_ptr is empty after it. It is
    // valid only while the window keeps these dialogs, and a later giveDialogs call on the same
    // window gives a new pointer to use instead.
    auto dialogs = std::make_unique<Dialogs>();
    Dialogs *kept = dialogs.get();
    window.setFileDialogs(std::move(dialogs));
    return kept;
}

// Typed as key clicks into the panel name box, so the window sees a person's edit; the "set from
// code only" case shows that setPanelNameText does not count as one.
void typeName(MainWindow &w)
{
    QTest::keyClicks(w.findChild<QLineEdit *>(QStringLiteral("Text2")), QStringLiteral("RIG"));
}

// "N/A" clicked in every module list: every switch complete.
void clickNotAssigned(MainWindow &w)
{
    // The odd lists 1, 3 to 19 are the module lists of SW1 to SW10, and row 0 of each is "N/A".
    // Row 0 is in view from the start, so no scroll is needed, unlike click() further down.
    for (int n = 1; n <= 19; n += 2) {
        auto *list = w.findChild<SelectionList *>(QStringLiteral("List%1").arg(n));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    }
}

// A real mouse click, so the button's clicked handler runs. A read or write started this way is
// over when the click returns: commandsDuringAReadAreIgnored sees its 350 ms timer fire inside the
// click and the status text set right after it.
void clickButton(QWidget *window, const char *name)
{
    QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
}

} // namespace

// QtTest runs the slots in the order they are declared, calling init before each one and cleanup
// after it. The last slot runs the application's event loop, and the program ends when its window
// closes.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Every test gets a new window. Waiting for exposure makes geometry, focus, tool tips and
    // screen grabs those of a window really on screen.
    void init();
    void cleanup();

    void startsUpQuiet();
    void everyToolTip();
    void everyRectangle();
    void calloutAndTitle();
    void drawingOrder();
    void threeEntriesVisible();
    void tabOrderSelectsNothing();
    void panelNameTakesTwelveCharacters();
    void statusTextWraps();

    void clickRunsHandlerEvenOnSelectedEntry();
    void codeSetRunsHandlerEvenAtSamePosition();
    void keyboardNavigationSelects();
    void ctrlClickKeepsTheSelection();
    void moduleChannelRoundTripThroughTheWindow();
    void noChannelPositionClearsTheList();

    void portChooserChoosesAndRemembers();
    void portFailuresFitTheStatusBox();
    void unsavedEditsAskBeforeClosing();
    void unsavedEditsAskBeforeAReadOrDuringAWrite();
    void everyControlHasAnAccessibleName();
    void listsShowThreeRowsAndAThumb();
    void commandsDuringAReadAreIgnored();
    void failedSwitchCaptionTurnsRed();
    void closingTheWindowEndsTheWait();
    void closingDuringAWriteSendsNothingMore();
    void serviceKitCommands();
    void closingTheWindowEndsTheProgram(); // last: the application quits here

private:
    // findChild searches the whole tree by object name. A name that is not found stops the run at
    // once with that name, instead of letting the test dereference a null pointer later.
    template<typename T = QWidget>
    T *control(const QString &name) const
    {
        auto *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // List(2n - 1) is SW n's module list and List(2n) its channel list, as everyToolTip checks
    // through their tool tips.
    SelectionList *list(int number) const { return control<SelectionList>(QStringLiteral("List%1").arg(number)); }
    // Scrolled first because only three rows show: a row such as 17 would otherwise lie outside
    // the viewport, and the click would land on another row or on nothing.
    void click(SelectionList *l, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, modifiers, l->visualItemRect(l->item(row)).center());
    }

    IsolatedSettings m_settings;
    // Owned by the test: made in init, deleted in cleanup. closingTheWindowEndsTheProgram deletes
    // it early and sets it to null, so the cleanup after it deletes nothing.
    MainWindow *m_form = nullptr;
};

void TestMainWindow::init()
{
    // Given no device, the window takes the remembered port, or PanelPort::defaultDevice() when
    // none is remembered, as portChooserChoosesAndRemembers checks.
    m_form = new MainWindow;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestMainWindow::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestMainWindow::startsUpQuiet()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("RV KDR 10 BUTTON SWITCH PANEL CONFIGURATION PROGRAM"));
    // The client size in pixels, which the twip rectangles divided by 15 must fit inside.
    QCOMPARE(m_form->size(), QSize(736, 594));
    QVERIFY(!control(QStringLiteral("Text1"))->isVisible());
    for (int n = 1; n <= 20; ++n) {
        QVERIFY(list(n)->isVisible());
        QCOMPARE(list(n)->selectedPosition(), -1);
        // An odd number is a module list with 18 entries, an even one a channel list with 10.
        QCOMPARE(list(n)->count(), n % 2 ? 18 : 10);
    }
    // A module list's values are not its positions: the last entry, "BL/MR" at position 17,
    // carries 159, and the first, "N/A", carries 160. In a channel list the value is the position,
    // so the tenth entry, shown as "10", carries 9.
    QCOMPARE(list(1)->item(17)->text(), QStringLiteral("BL/MR"));
    QCOMPARE(list(1)->itemValue(17), 159);
    QCOMPARE(list(1)->itemValue(0), 160);
    QCOMPARE(list(2)->itemValue(9), 9);
    for (int n = 3; n <= 12; ++n) {
        auto *box = control<QLineEdit>(QStringLiteral("Text%1").arg(n));
        QVERIFY(box->isVisible());
        // The expected text keeps its trailing space; a box holding "DESIGNATION" alone would
        // fail.
        QCOMPARE(box->text(), QStringLiteral("DESIGNATION "));
    }
    QCOMPARE(control<QLineEdit>(QStringLiteral("Text2"))->text(), QString());
    // Focus starts on READ_CONFIG, the same control the tab walk in tabOrderSelectsNothing begins
    // from.
    QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("READ_CONFIG")));
    const WorkingState &s = m_form->state();
    // The state starts empty: error_flag 0, sw[0].s 0 and no panel name.
    QCOMPARE(s.error_flag, 0);
    QCOMPARE(s.sw[0].s, 0);
    QVERIFY(s.panel.isEmpty());
}

void TestMainWindow::everyToolTip()
{
    for (int n = 1; n <= 10; ++n) {
        // The boxes Text3 to Text12 belong to SW1 to SW10, so SW n's box is Text(n + 2). Its tip
        // is checked as a person sees it, through the help event.
        QCOMPARE(shownToolTip(control(QStringLiteral("Text%1").arg(n + 2))),
                 QStringLiteral("ENTER SW%1 FUNCTION").arg(n));
        QCOMPARE(list(2 * n - 1)->toolTip(), QStringLiteral("SW%1 MODULE ASSIGNMENT").arg(n));
        QCOMPARE(list(2 * n)->toolTip(), QStringLiteral("SW%1 CHANNEL ASSIGNMENT").arg(n));
    }
    // A spot check of the numbering: SW8's module list is List15, that is 2 * 8 - 1.
    QCOMPARE(list(15)->toolTip(), QStringLiteral("SW8 MODULE ASSIGNMENT"));
    QCOMPARE(control(QStringLiteral("Text2"))->toolTip(), QStringLiteral("ENTER IDENTITY FOR FILE NAME"));
    QCOMPARE(control(QStringLiteral("READ_CONFIG"))->toolTip(),
             QStringLiteral("LEFT CLICK TO READ CONFIG IN SWITCH PANEL"));
    QCOMPARE(control(QStringLiteral("WRITE_CONFIG"))->toolTip(),
             QStringLiteral("LEFT CLICK TO SAVE CONFIG IN SWITCH PANEL"));
    QCOMPARE(control(QStringLiteral("READ_FILE"))->toolTip(), QStringLiteral("LEFT CLICK TO OPEN CONFIG FILE"));
    QCOMPARE(control(QStringLiteral("WRITE_FILE"))->toolTip(), QStringLiteral("LEFT CLICK TO SAVE CONFIG FILE"));
    // These controls must show no tip at all.
    for (const char *name : {"Text1", "Label1", "Image1", "Label6", "Label14"})
        QVERIFY2(control(QLatin1String(name))->toolTip().isEmpty(), name);

    // The command buttons' captions differ from their tool tips, and both are checked.
    QCOMPARE(control<QPushButton>(QStringLiteral("READ_CONFIG"))->text(),
             QStringLiteral("READ CONFIGURATION FROM SWITCH PANEL"));
    QCOMPARE(control<QPushButton>(QStringLiteral("WRITE_CONFIG"))->text(),
             QStringLiteral("WRITE CONFIGURATION TO SWITCH PANEL"));
    QCOMPARE(control<QPushButton>(QStringLiteral("READ_FILE"))->text(), QStringLiteral("OPEN CONFIGURATION FILE"));
    QCOMPARE(control<QPushButton>(QStringLiteral("WRITE_FILE"))->text(), QStringLiteral("SAVE CONFIGURATION FILE"));
    QCOMPARE(control<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("PANEL NAME"));
}

void TestMainWindow::everyRectangle()
{
    for (const Expected &e : kFixedControls)
        QCOMPARE(control(QLatin1String(e.name))->geometry(), px(e.left, e.top, e.width, e.height));

    for (int n = 1; n <= 10; ++n) {
        // r is the row and c the column of a two-column grid: SW1 is at (0, 0), SW2 at (0, 1), SW3
        // at (1, 0). For SW5, r = 2 and c = 0, so its box sits at twips (3840, 4560), pixels (256,
        // 304).
        const int r = (n - 1) / 2, c = (n - 1) % 2;
        QCOMPARE(control(QStringLiteral("Text%1").arg(n + 2))->geometry(),
                 px(3840 + 1800 * c, 2400 + 1080 * r, 1455, 285));
        // The module list sits 240 twips below its box's top edge and the channel list 840 twips
        // to its right; both are 645 twips, or 43 pixels, tall.
        QCOMPARE(list(2 * n - 1)->geometry(), px(3840 + 1800 * c, 2640 + 1080 * r, 855, 645));
        QCOMPARE(list(2 * n)->geometry(), px(4680 + 1800 * c, 2640 + 1080 * r, 615, 645));
        auto *caption = control<QLabel>(QLatin1String(kCaptionNames[n - 1]));
        QCOMPARE(caption->text(), QStringLiteral("SW%1").arg(n));
        // Captions step 3840 twips between columns, so SW2's stands at 7200 twips (480 pixels).
        // SW10's is wider, 525 twips against 420 (35 pixels against 28), since it has two digits.
        QCOMPARE(caption->geometry(), px(3360 + 3840 * c, 2760 + 1080 * r, n == 10 ? 525 : 420, 195));
        // Every caption starts white; failedSwitchCaptionTurnsRed checks when one turns red.
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
}

void TestMainWindow::calloutAndTitle()
{
    auto *title = control<QLabel>(QStringLiteral("Label1"));
    // 2760 / 15 = 184 and 240 / 15 = 16, so the title starts at (184, 16).
    QCOMPARE(title->geometry().topLeft(), QPoint(2760 / 15, 240 / 15));
    QCOMPARE(title->width(), 5535 / 15);
    QVERIFY(title->font().bold() && title->font().underline());
    const QFontMetrics fm(title->font());
    const QRect wrapped = fm.boundingRect(QRect(0, 0, title->width(), 1000), Qt::TextWordWrap, title->text());
    // The wrapped height divided by the line spacing, in integer division, counts the lines: at
    // its width the title takes exactly two.
    QCOMPARE(wrapped.height() / fm.lineSpacing(), 2);
    // The label is tall enough to show both lines, not clipped after the first.
    QVERIFY(title->height() >= wrapped.height());

    auto *callout = control<QLabel>(QStringLiteral("Label14"));
    const QFontMetrics cfm(callout->font());
    const QRect lines = cfm.boundingRect(QRect(0, 0, callout->width(), 1000), Qt::TextWordWrap, callout->text());
    // The callout text wraps to exactly three lines at the label's width.
    QCOMPARE(lines.height() / cfm.lineSpacing(), 3);

    // The line runs from the callout label's right edge to the marker's left edge.
    QWidget *line = control(QStringLiteral("Line1"));
    // 2160 / 15 = 144 pixels: the line starts where the callout label ends.
    QCOMPARE(line->geometry().left(), 2160 / 15);
    QCOMPARE(line->geometry().left() + line->width(), control(QStringLiteral("Shape1"))->geometry().left());
    // The line passes through height 7200 twips, 480 pixels, so it runs level at the callout.
    QVERIFY(line->geometry().contains(QPoint(2160 / 15, 7200 / 15)));

    // The SW9 caption sits inside the marker, and the marker is only an outline.
    const QRect marker = control(QStringLiteral("Shape1"))->geometry();
    // Label12 is SW9's caption, index 8 of kCaptionNames.
    QVERIFY(marker.contains(control(QStringLiteral("Label12"))->geometry()));
    // The grab paints the window and its children into one image, so pixels are checked as they
    // are drawn, overlaps included.
    const QImage shot = m_form->grab().toImage();
    const QPoint inside = control(QStringLiteral("Label12"))->geometry().center() + QPoint(-10, 12);
    // Ten pixels left of and twelve below the caption's centre lies inside the marker but off the
    // caption; not finding the marker's colour there shows the marker is not filled.
    QVERIFY(shot.pixelColor(inside) != QColor(128, 255, 255));
    // One pixel in from the marker's left edge, at its middle height, is the outline.
    QCOMPARE(shot.pixelColor(marker.left() + 1, marker.center().y()), QColor(128, 255, 255));
}

void TestMainWindow::drawingOrder()
{
    // Siblings are painted in the order of children(), so a later child is drawn over an earlier
    // one.
    const QObjectList &children = m_form->children();
    auto layer = [&](const char *name) { return children.indexOf(control(QLatin1String(name))); };
    // Index 0 puts the picture beneath everything else.
    QCOMPARE(layer("Image1"), 0);
    QVERIFY(layer("Label2") > layer("Image1"));
    // The outline is drawn after the SW9 caption and so stays visible over it.
    QVERIFY(layer("Shape1") > layer("Label12"));
    // Each designation box comes after both its lists, so it is drawn over their tops. For SW1,
    // the box runs from 2400 to 2685 twips and the channel list starts at 2640, pixels 160 to 178
    // and 176 on: rows 176, 177 and 178 overlap, three in all.
    for (int n = 1; n <= 10; ++n) {
        const QString box = QStringLiteral("Text%1").arg(n + 2);
        QVERIFY(children.indexOf(control(box)) > children.indexOf(list(2 * n - 1)));
        QVERIFY(children.indexOf(control(box)) > children.indexOf(list(2 * n)));
        // The box overlaps the top 45 twips (3 pixels) of its lists.
        QCOMPARE(control(box)->geometry().intersected(list(2 * n)->geometry()).height(), 3);
    }
}

void TestMainWindow::threeEntriesVisible()
{
    // The lists of the first and the last switch, module and channel of each.
    for (int n : {1, 2, 19, 20}) {
        SelectionList *l = list(n);
        const QRect viewport = l->viewport()->rect();
        for (int row = 0; row < 3; ++row)
            QVERIFY2(viewport.contains(l->visualItemRect(l->item(row))), qPrintable(l->objectName()));
        // Row 3 is not wholly in view; listsShowThreeRowsAndAThumb goes further and wants none of
        // it in view.
        QVERIFY(!viewport.contains(l->visualItemRect(l->item(3))));
        // The longest entry stays whole inside its row.
        const QString longest = n % 2 ? QStringLiteral("BL/MR") : QStringLiteral("10");
        const QRect row = l->visualItemRect(l->item(n % 2 ? 17 : 9));
        // The widest text, "BL/MR" in a module list or "10" in a channel list, must fit its row
        // with at least 4 pixels to spare; the message gives both widths when it does not.
        QVERIFY2(l->fontMetrics().horizontalAdvance(longest) + 4 <= row.width(),
                 qPrintable(QStringLiteral("%1: %2 in %3")
                                .arg(l->objectName())
                                .arg(l->fontMetrics().horizontalAdvance(longest))
                                .arg(row.width())));
    }
}

void TestMainWindow::tabOrderSelectsNothing()
{
    // Each walk starts again from READ_CONFIG, presses Tab steps times and records the object name
    // of every control the focus lands on.
    auto walk = [this](qsizetype steps) {
        QStringList seen;
        control(QStringLiteral("READ_CONFIG"))->setFocus();
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        return seen;
    };
    // The order is fixed as given and not sorted: the channel lists go SW 1, 2, 4, 5, 6, 7, 3, 8,
    // 9, 10, the module lists SW 1, 6, 5, 4, 3, 2, 7, 10, 9, 8. Ending on READ_CONFIG shows the
    // chain closes on itself.
    QStringList expected{"WRITE_CONFIG", "READ_FILE", "WRITE_FILE"};
    for (int sw : {1, 2, 4, 5, 6, 7, 3, 8, 9, 10})
        expected << QStringLiteral("List%1").arg(2 * sw);
    for (int sw : {1, 6, 5, 4, 3, 2, 7, 10, 9, 8})
        expected << QStringLiteral("List%1").arg(2 * sw - 1);
    expected << "Text2"
             << "SERIAL_PORT";
    for (int n = 3; n <= 12; ++n)
        expected << QStringLiteral("Text%1").arg(n);
    expected << "READ_CONFIG";
    QCOMPARE(walk(expected.size()), expected);
    // Tabbing through lists selects nothing: every position stays -1 and SW1's state value stays
    // 0.
    for (int n = 1; n <= 20; ++n)
        QCOMPARE(list(n)->selectedPosition(), -1);
    QCOMPARE(m_form->state().sw[0].s, 0);

    // A shown status box takes its place before the panel name box; a hidden list is skipped.
    m_form->statusBox().setStatusText(QStringLiteral("COMMUNICATIONS OK"));
    m_form->statusBox().showStatus();
    list(1)->setSelectedPosition(0); // "N/A" hides SW1's channel list
    QStringList withStatus = expected;
    // With SW1's channel list hidden the walk skips it, and the shown status box Text1 comes right
    // before Text2.
    withStatus.removeOne(QStringLiteral("List2"));
    withStatus.insert(withStatus.indexOf(QStringLiteral("Text2")), QStringLiteral("Text1"));
    QCOMPARE(walk(withStatus.size()), withStatus);
}

void TestMainWindow::panelNameTakesTwelveCharacters()
{
    auto *name = control<QLineEdit>(QStringLiteral("Text2"));
    // Thirteen characters typed; the thirteenth is dropped.
    QTest::keyClicks(name, QStringLiteral("ABCDEFGHIJKLM"));
    QCOMPARE(name->text(), QStringLiteral("ABCDEFGHIJKL"));
    name->clear();
    // A pasted 16 characters are cut to their first 12 as well, so the limit holds for pasting and
    // not only for typing.
    QApplication::clipboard()->setText(QStringLiteral("0123456789ABCDEF"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->text().size(), 12);
    QCOMPARE(name->text(), QStringLiteral("0123456789AB"));
}

void TestMainWindow::statusTextWraps()
{
    StatusTextBox &status = m_form->statusBox();
    status.setStatusColour(StatusColour::Red);
    // A text long enough that it must wrap in the box.
    status.setStatusText(QStringLiteral("STARTING COMMUNICATIONS TO WRITE SWITCH PANEL CONFIGURATION"));
    status.showStatus();
    QVERIFY(status.isVisible());
    // Lets the box lay out its text before the line count and sizes are read.
    QCoreApplication::processEvents();
    const QTextLayout *layout = status.document()->firstBlock().layout();
    QVERIFY(layout->lineCount() >= 2);
    // Every line stays in sight: nothing runs out to the right or below.
    QVERIFY(status.document()->size().width() <= status.viewport()->width());
    const QRectF block = status.document()->documentLayout()->blockBoundingRect(status.document()->firstBlock());
    QVERIFY2(block.bottom() <= status.viewport()->height(), qPrintable(QStringLiteral("%1 lines end at %2, box %3")
                                                                           .arg(layout->lineCount())
                                                                           .arg(block.bottom())
                                                                           .arg(status.viewport()->height())));
    // Everything fits, so no scroll bar is shown.
    QVERIFY(!status.verticalScrollBar()->isVisible());
    // Red, yellow and green are the pure colours (255, 0, 0), (255, 255, 0) and (0, 255, 0).
    QCOMPARE(status.background(), QColor(255, 0, 0));
    status.setStatusColour(StatusColour::Yellow);
    QCOMPARE(status.background(), QColor(255, 255, 0));
    status.setStatusColour(StatusColour::Green);
    QCOMPARE(status.background(), QColor(0, 255, 0));
    status.hideStatus();
    QVERIFY(!status.isVisible());
}

void TestMainWindow::clickRunsHandlerEvenOnSelectedEntry()
{
    auto *designation = control(QStringLiteral("Text3"));
    click(list(1), 3); // "C"
    click(list(2), 3); // "4"
    // Module position 3 with channel position 3 gives SW1 the value 23.
    QCOMPARE(m_form->state().sw[0].s, 23);
    // Hidden by hand, the designation box can only be shown again by the click handler, so its
    // being visible proves the handler ran though the selection did not change.
    designation->hide();
    click(list(2), 3); // the entry already selected
    QVERIFY(designation->isVisible());
    QCOMPARE(list(2)->selectedPosition(), 3);
}

void TestMainWindow::codeSetRunsHandlerEvenAtSamePosition()
{
    // Index 0 is SW1; position 3 in both lists, as in the clicks above.
    m_form->selectModulePosition(0, 3);
    m_form->selectChannelPosition(0, 3);
    auto *designation = control(QStringLiteral("Text3"));
    designation->hide();
    m_form->selectChannelPosition(0, 3);
    QVERIFY(designation->isVisible()); // the handler ran before the setter returned
    // The value is zeroed in the state; selecting the same module position again works it out anew
    // from the lists and gives 23 once more.
    m_form->state().sw[0].s = 0;
    m_form->selectModulePosition(0, 3);
    QCOMPARE(m_form->state().sw[0].s, 23);
}

void TestMainWindow::keyboardNavigationSelects()
{
    SelectionList *module = list(5);
    module->setFocus();
    QCOMPARE(module->selectedPosition(), -1);
    // From no selection, Down selects the first entry rather than only moving the focus.
    QTest::keyClick(module, Qt::Key_Down);
    QCOMPARE(module->selectedPosition(), 0);
    QVERIFY(!list(6)->isVisible()); // "N/A" hides the channel list
    QTest::keyClick(module, Qt::Key_Down);
    QCOMPARE(module->selectedPosition(), 1);
    QVERIFY(list(6)->isVisible());
    QTest::keyClick(module, Qt::Key_Space, Qt::ControlModifier); // a toggle would deselect
    QCOMPARE(module->selectedPosition(), 1);
}

void TestMainWindow::ctrlClickKeepsTheSelection()
{
    // Row 17 is "BL/MR", value 159; the click scrolls it into view first.
    click(list(7), 17);
    QCOMPARE(list(7)->selectedPosition(), 17);
    // In a plain multi-selection list a Ctrl-click would deselect the row; here the position stays
    // 17.
    click(list(7), 17, Qt::ControlModifier);
    QCOMPARE(list(7)->selectedPosition(), 17);
    // List7 is SW4, index 3, so SW4 takes BL/MR's value 159, and its channel list hides as for
    // "N/A".
    QCOMPARE(m_form->state().sw[3].s, 159);
    QVERIFY(!list(8)->isVisible());
}

void TestMainWindow::moduleChannelRoundTripThroughTheWindow()
{
    auto *designation = control(QStringLiteral("Text3"));
    click(list(1), 3); // C
    click(list(2), 3); // 4
    // "N/A" gives SW1 the value 160 and hides its channel list.
    click(list(1), 0); // N/A
    QVERIFY(!list(2)->isVisible());
    QCOMPARE(m_form->state().sw[0].s, 160);
    designation->hide();
    click(list(1), 3); // C again: channel "4" still there, no channel click needed
    QVERIFY(list(2)->isVisible());
    QCOMPARE(list(2)->selectedPosition(), 3);
    QCOMPARE(m_form->state().sw[0].s, 23);
    QVERIFY(!designation->isVisible()); // a module click never shows it
    // Every switch but SW1 is set to "N/A", so only SW1 can raise error_flag in the collection
    // below.
    for (int i = 1; i < kSwitchCount; ++i)
        m_form->selectModulePosition(i, 0);
    WorkingState &s = m_form->state();
    s.error_flag = 0;
    // The codes are collected from the lists' positions, not from the state; sw[0].w coming out as
    // 23 shows the lists hold what the clicks made.
    CollectSwitchCodes(s, listPositionsOf(*m_form));
    QCOMPARE(s.error_flag, 0);
    QCOMPARE(s.sw[0].w, 23);
    click(list(2), 3);
    QVERIFY(designation->isVisible()); // a channel click does
}

void TestMainWindow::noChannelPositionClearsTheList()
{
    // SW3 (index 2), module position 4 and channel position 6, which gives 36.
    m_form->selectModulePosition(2, 4);
    m_form->selectChannelPosition(2, 6);
    QCOMPARE(m_form->state().sw[2].s, 36);
    m_form->selectModulePosition(2, 1);
    m_form->selectChannelPosition(2, -5); // what a negative code decodes to
    // The channel list is cleared to no selection but stays shown, while the state still holds 6
    // in sw[2].c.
    QCOMPARE(list(6)->selectedPosition(), -1);
    QVERIFY(list(6)->isVisible());
    QCOMPARE(m_form->state().sw[2].c, 6);
    WorkingState &s = m_form->state();
    s.error_flag = 0;
    CollectSwitchCodes(s, listPositionsOf(*m_form));
    QCOMPARE(s.error_flag, 1); // the lists show an incomplete switch, and it counts as one
}

void TestMainWindow::unsavedEditsAskBeforeClosing()
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("RIG.kdc"));
    // saveChosen says whether the save dialog returns a path; closes, asked and written are what
    // the case must end with.
    struct Case {
        const char *name;
        std::function<void(MainWindow &)> edit;
        FileDialogs::CloseAnswer answer;
        bool saveChosen;
        bool closes, asked, written;
    };
    // "N/A" everywhere makes every switch complete, which a save needs; with the name alone typed,
    // a save is refused (the incomplete case).
    const auto chooseAndType = [&](MainWindow &w) {
        clickNotAssigned(w);
        typeName(w);
    };
    using A = FileDialogs::CloseAnswer;
    // Only typed edits ask; Cancel keeps the window; Discard closes without writing; Save closes
    // only once the file is written, and an incomplete configuration or a cancelled save dialog
    // keeps the window open.
    const Case cases[] = {
        {"nothing edited", [](MainWindow &) {}, A::Cancel, false, true, false, false},
        {"set from code only",
         [](MainWindow &w) {
             w.selectModulePosition(0, 3);
             w.setPanelNameText(QStringLiteral("X"));
         },
         A::Cancel, false, true, false, false},
        {"typed, cancel", typeName, A::Cancel, false, false, true, false},
        {"typed, discard", typeName, A::Discard, false, true, true, false},
        {"chosen and typed, save", chooseAndType, A::Save, true, true, true, true},
        {"save refused (incomplete)", typeName, A::Save, true, false, true, false},
        {"save dialog cancelled", chooseAndType, A::Save, false, false, true, false},
    };
    for (const Case &c : cases) {
        // Removed first so that written reflects this case only.
        QFile::remove(saved);
        // A window of its own per case, destroyed at the end of each pass.
        MainWindow window;
        ClosingDialogs *answered = giveDialogs<ClosingDialogs>(window);
        answered->closeAnswer = c.answer;
        if (c.saveChosen)
            answered->saveAs = saved;
        window.show();
        c.edit(window);
        // The title carries Qt's "[*]" placeholder exactly in the cases where closing asks.
        QCOMPARE(window.windowTitle().contains(QStringLiteral("[*]")), c.asked);
        window.close();
        // close() is refused while the window stays shown, as Cancel and a failed save both
        // require.
        QVERIFY2(window.isVisible() != c.closes, c.name);
        QVERIFY2((answered->questions == 1) == c.asked, c.name);
        QVERIFY2(QFile::exists(saved) == c.written, c.name);
    }

    // A read from the panel is no edit.
    sim::PtyPanel panel;
    // A device given for this run: the simulated panel.
    MainWindow window(panel.devicePath());
    ClosingDialogs *answered = giveDialogs<ClosingDialogs>(window);
    window.show();
    clickButton(&window, "READ_CONFIG");
    // After the read the window is not marked modified, and no question is asked.
    QVERIFY(!window.isWindowModified());
    QCOMPARE(answered->questions, 0);
}

void TestMainWindow::unsavedEditsAskBeforeAReadOrDuringAWrite()
{
    sim::PtyPanel panel;
    MainWindow window(panel.devicePath());
    ClosingDialogs *answered = giveDialogs<ClosingDialogs>(window);
    window.show();

    // A read would empty typed work: it asks first, and Cancel sends nothing.
    typeName(window);
    // Cleared so that what the panel received after this point comes from the read alone.
    panel.clearLog();
    clickButton(&window, "READ_CONFIG");
    QCOMPARE(answered->questions, 1);
    // Cancel sent nothing, not even a first command.
    QVERIFY(panel.received().isEmpty());
    // The typed name survives the refused read.
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Text2"))->text(), QStringLiteral("RIG"));

    // Closed during a write, the edits still get the question; Cancel lets the write finish.
    window.findChild<QPushButton *>(QStringLiteral("WRITE_CONFIG"))->click();
    QCOMPARE(answered->questions, 1); // incomplete switches: refused at once
    clickNotAssigned(window);
    bool closedWhileWriting = false;
    // Closes the window when the panel receives the first command beginning with 'S', the byte
    // writesOfAddress also counts writes by, so the close comes in the middle of the write.
    connect(&panel, &sim::PtyPanel::commandReceived, &window, [&](const QByteArray &bytes) {
        if (!closedWhileWriting && bytes.startsWith('S')) {
            closedWhileWriting = true;
            window.close();
        }
    });
    clickButton(&window, "WRITE_CONFIG");
    QVERIFY(closedWhileWriting);
    // The close during the write asked the second question; Cancel kept the window, and the write
    // ran to its end.
    QCOMPARE(answered->questions, 2);
    QVERIFY(window.isVisible());
    QCOMPARE(window.statusBox().toPlainText(), QStringLiteral("SWITCH PANEL HAS BEEN PROGRAMMED"));
}

void TestMainWindow::everyControlHasAnAccessibleName()
{
    // The name a screen reader is given, read through the accessibility interface.
    const auto nameOf = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    for (int n = 1; n <= 20; ++n)
        QCOMPARE(nameOf(list(n)), list(n)->toolTip());
    QCOMPARE(nameOf(list(15)), QStringLiteral("SW8 MODULE ASSIGNMENT"));
    // A designation box is named by its tool tip, which a screen reader is not told twice.
    for (int n = 3; n <= 12; ++n) {
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(control(QStringLiteral("Text%1").arg(n)));
        QCOMPARE(box->text(QAccessible::Name), shownToolTip(control(QStringLiteral("Text%1").arg(n))));
        // The tip is not repeated as the description.
        QVERIFY(box->text(QAccessible::Description).isEmpty());
    }
    // The window is a frame named by its title as shown, the status box a status bar
    // that is there (hidden) from the start, the port chooser a combo box named by its
    // caption whose value is the port.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), m_form->windowTitle());
    QAccessibleInterface *status = QAccessible::queryAccessibleInterface(control(QStringLiteral("Text1")));
    QCOMPARE(status->role(), QAccessible::StatusBar);
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("STATUS"));
    // The status box is there to assistive tools even while hidden, marked invisible.
    QVERIFY(status->state().invisible);
    QAccessibleInterface *chooser = QAccessible::queryAccessibleInterface(control(QStringLiteral("SERIAL_PORT")));
    QCOMPARE(chooser->role(), QAccessible::ComboBox);
    QCOMPARE(chooser->text(QAccessible::Name), QStringLiteral("SERIAL PORT"));
    QCOMPARE(chooser->text(QAccessible::Value), control<PortChooser>(QStringLiteral("SERIAL_PORT"))->currentText());
    // The editable combo box shows two children, its drop-down list and its edit field, and finds
    // the second at index 1.
    QCOMPARE(chooser->childCount(), 2);
    QCOMPARE(chooser->indexOfChild(chooser->child(1)), 1);
    QCOMPARE(chooser->child(0)->text(QAccessible::Name), QStringLiteral("SERIAL PORT LIST"));
    QCOMPARE(chooser->child(1)->text(QAccessible::Name), QStringLiteral("SERIAL PORT"));
    // The boxes under a caption are called what the caption says; the tool tip describes them.
    for (const auto &[box, caption] : {std::pair{"Text2", "PANEL NAME"}, std::pair{"SERIAL_PORT", "SERIAL PORT"}}) {
        QCOMPARE(control(QLatin1String(box))->accessibleName(), QLatin1String(caption));
        QCOMPARE(QAccessible::queryAccessibleInterface(control(QLatin1String(box)))->text(QAccessible::Description),
                 control(QLatin1String(box))->toolTip());
    }
    QCOMPARE(nameOf(control(QStringLiteral("Text2"))), QStringLiteral("PANEL NAME"));
    // The label is the port chooser's buddy, so the caption belongs to the control.
    QCOMPARE(control<QLabel>(QStringLiteral("Label15"))->buddy(), control(QStringLiteral("SERIAL_PORT")));
    // The picture has some name; only that it is not empty is checked.
    QVERIFY(!nameOf(control(QStringLiteral("Image1"))).isEmpty());
    for (const char *button : {"READ_CONFIG", "WRITE_CONFIG", "READ_FILE", "WRITE_FILE"})
        QCOMPARE(nameOf(control(QLatin1String(button))), control<QPushButton>(QLatin1String(button))->text());

    // The status bar's text is what the box shows; the window's name carries the mark
    // of unsaved edits as its title does.
    m_form->statusBox().setStatusText(QStringLiteral("COMMUNICATIONS OK"));
    QAccessibleTextInterface *statusText = status->textInterface();
    // "COMMUNICATIONS OK" has 17 characters, so the text from offset 15 is "OK"; an end past the
    // text, 99 here, gives the rest.
    QCOMPARE(statusText->text(0, statusText->characterCount()), QStringLiteral("COMMUNICATIONS OK"));
    QCOMPARE(statusText->text(15, 99), QStringLiteral("OK"));
    QTest::keyClicks(control(QStringLiteral("Text2")), QStringLiteral("X"));
    // The title's "[*]" placeholder shows as "*" once the typing marks the window modified.
    QVERIFY(window->text(QAccessible::Name)
                .startsWith(QStringLiteral("RV KDR 10 BUTTON SWITCH PANEL CONFIGURATION PROGRAM*")));

    // Return presses the focused command button.
    CountingDialogs *counted = giveDialogs<CountingDialogs>(*m_form);
    control(QStringLiteral("READ_FILE"))->setFocus();
    QTest::keyClick(control(QStringLiteral("READ_FILE")), Qt::Key_Return);
    QCOMPARE(counted->asked, 1);

    // A list with the keyboard focus shows it.
    const QImage before = list(5)->grab().toImage();
    list(5)->setFocus();
    QVERIFY(list(5)->grab().toImage() != before);
}

void TestMainWindow::listsShowThreeRowsAndAThumb()
{
    const QImage shot = m_form->grab().toImage();
    // The colour taken as the picture's; no pixel inside a list's frame may have it.
    const QColor face(96, 94, 93);
    for (int n = 1; n <= 20; ++n) {
        SelectionList *l = list(n);
        // Three whole rows, and nothing of a fourth.
        const QRect viewport = l->viewport()->geometry();
        for (int row = 0; row < 3; ++row)
            QVERIFY(l->viewport()->rect().contains(l->visualItemRect(l->item(row))));
        // Not even a pixel of row 3 shows, which is stricter than threeEntriesVisible.
        QVERIFY(!l->viewport()->rect().intersects(l->visualItemRect(l->item(3))));
        // The viewport holds three rows at least as tall as the font.
        QVERIFY(viewport.height() >= 3 * l->fontMetrics().height());
        // Inside its frame the list is its own: the picture shows nowhere.
        const QRect inside =
            l->geometry().adjusted(l->frameWidth(), l->frameWidth(), -l->frameWidth(), -l->frameWidth());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                QVERIFY2(shot.pixelColor(x, y) != face,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(l->objectName()).arg(x).arg(y)));
        // The scroll bar has a thumb, shorter than its groove.
        QScrollBar *bar = l->verticalScrollBar();
        // The slider option is built from the bar's public values, so the style works out the
        // groove and the thumb it would draw.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect groove =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        const QRect thumb =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        // A thumb at least 5 pixels tall, shorter than the groove and inside it.
        QVERIFY2(thumb.height() >= 5 && thumb.height() < groove.height() && groove.contains(thumb),
                 qPrintable(l->objectName()));
    }
}

void TestMainWindow::commandsDuringAReadAreIgnored()
{
    sim::PtyPanel panel;
    MainWindow window(panel.devicePath());
    CountingDialogs *counted = giveDialogs<CountingDialogs>(window);
    window.show();
    int nestedClicks = 0;
    // Fires 350 ms on, while the read is still running inside its click, and clicks all four
    // buttons there.
    QTimer::singleShot(350, this, [&] {
        ++nestedClicks;
        for (const char *button : {"READ_CONFIG", "WRITE_CONFIG", "READ_FILE", "WRITE_FILE"})
            clickButton(&window, button);
    });
    clickButton(&window, "READ_CONFIG");
    // Fired once, so the four clicks came during the read.
    QCOMPARE(nestedClicks, 1);
    QCOMPARE(window.statusBox().toPlainText(), QStringLiteral("SWITCH PANEL DATA READ SUCCESSFUL"));
    // Eleven commands in all, so neither the nested READ_CONFIG nor WRITE_CONFIG sent anything;
    // asked 0 shows the file buttons opened no dialog.
    QCOMPARE(panel.commands().size(), 11); // one handshake and ten reads, nothing else
    QCOMPARE(counted->asked, 0);

    // A channel click shows the emptied designation box again; a module click does not.
    auto *module = window.findChild<SelectionList *>(QStringLiteral("List1"));
    auto *channel = window.findChild<SelectionList *>(QStringLiteral("List2"));
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text3"));
    // A module other than "N/A": its click leaves the designation box hidden.
    QTest::mouseClick(module->viewport(), Qt::LeftButton, {}, module->visualItemRect(module->item(1)).center());
    QVERIFY(!box->isVisible());
    QTest::mouseClick(channel->viewport(), Qt::LeftButton, {}, channel->visualItemRect(channel->item(0)).center());
    QVERIFY(box->isVisible());
}

void TestMainWindow::portChooserChoosesAndRemembers()
{
    auto *chooser = control<PortChooser>(QStringLiteral("SERIAL_PORT"));
    // Pixel rectangles set directly, not converted from twips.
    QCOMPARE(chooser->geometry(), QRect(16, 305, 161, 22));
    QCOMPARE(control(QStringLiteral("Label15"))->geometry(), QRect(16, 288, 161, 17));
    QCOMPARE(control<QLabel>(QStringLiteral("Label15"))->text(), QStringLiteral("SERIAL PORT"));
    QCOMPARE(chooser->toolTip(), QStringLiteral("SERIAL PORT CONNECTED TO THE SWITCH PANEL"));
    // Tab goes from the panel name box straight to the port chooser.
    QCOMPARE(control(QStringLiteral("Text2"))->nextInFocusChain(), chooser);
    QCOMPARE(chooser->currentText(), PanelPort::defaultDevice()); // nothing remembered yet

    // The list: port 1 first, then what the system reports, found when it opens.
    chooser->setPortLister([] {
        return QList<SerialPortDescription>{{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART"),
                                             QStringLiteral("FTDI"), QStringLiteral("A50285BI"), 0x0403, 0x6001}};
    });
    chooser->showPopup();
    // Three entries: the default device, the one listed port and the search command.
    QCOMPARE(chooser->count(), 3);
    QCOMPARE(chooser->itemText(0), PanelPort::defaultDevice());
    // The path, a dash, then the description with the manufacturer and serial number in brackets;
    // the two numbers given do not appear in the text.
    QCOMPARE(chooser->itemText(1), QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART (FTDI, A50285BI)"));
    QCOMPARE(chooser->itemText(2), QStringLiteral("FIND THE SWITCH PANEL"));
    chooser->hidePopup();

    // Port 1 is of no use here; a panel hangs on another port, typed in by its path.
    sim::PtyPanel panel;
    // The simulated panel holds 42 as its first code; after the read, SW1's module list must stand
    // at position 5.
    panel.panel().setCode(0, 42);
    // Selected first, so the typed path replaces the current text instead of being added to it.
    chooser->lineEdit()->selectAll();
    QTest::keyClicks(chooser->lineEdit(), panel.devicePath());
    // Return makes the typed path the session's device at once.
    QTest::keyClick(chooser->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_form->session().device(), panel.devicePath());
    clickButton(m_form, "READ_CONFIG");
    QCOMPARE(m_form->statusBox().toPlainText(), QStringLiteral("SWITCH PANEL DATA READ SUCCESSFUL"));
    QCOMPARE(m_form->modulePosition(0), 5);

    // Remembered at once: the next start uses it; a device given for one run is not remembered.
    {
        // A window made without a device takes the port that has just been remembered.
        MainWindow restarted;
        QCOMPARE(restarted.session().device(), panel.devicePath());
        QCOMPARE(restarted.findChild<PortChooser *>()->currentText(), panel.devicePath());
    }
    {
        MainWindow forThisRun(QStringLiteral("/dev/ttyUSB7"));
        QCOMPARE(forThisRun.session().device(), QStringLiteral("/dev/ttyUSB7"));
    }
    // The run-only device "/dev/ttyUSB7" did not replace the remembered one.
    QCOMPARE(MainWindow().session().device(), panel.devicePath());

    // The settings file is rewritten only when a setting changes.
    const auto written = [file = QFile::encodeName(QSettings().fileName())] {
        struct stat info {};
        return ::stat(file.constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    const qint64 before = written();
    Preferences::rememberPort(panel.devicePath());
    // The file exists, and remembering the same port again leaves it as it was.
    QVERIFY(before >= 0 && written() == before);
    Preferences::rememberPort(QStringLiteral("/dev/ttyUSB9"));
    QVERIFY(written() != before);

    // A remembered name that no port has (control or invisible characters put there
    // by hand) is no choice: port 1.
    for (const QString &broken : {QStringLiteral("COM\x01"
                                                 "5"),
                                  QStringLiteral("/dev/tty\u202eUSB0")}) {
        Preferences::rememberPort(broken);
        // A remembered name with a control character or a direction mark is not used; the default
        // device is.
        QCOMPARE(MainWindow().session().device(), PanelPort::defaultDevice());
    }
}

void TestMainWindow::portFailuresFitTheStatusBox()
{
    // The longest texts, with a device under /dev/serial/by-id, stay within three lines.
    StatusTextBox &status = m_form->statusBox();
    // Shown, so the text is laid out at the box's real width.
    status.showStatus();
    const QString longDevice = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    for (const QString &reason : {StatusTexts::kPortInUse, StatusTexts::kPortPermissionDenied,
                                  StatusTexts::kPortMissing, StatusTexts::kPortNotSerial}) {
        // Each of the four reasons with a short device and with the shortened long one: eight
        // texts.
        for (const QString &device : {QStringLiteral("/dev/ttyUSB0"), shortDeviceName(longDevice)}) {
            status.setStatusText(StatusTexts::portNotOpened(device, reason));
            // Lets the layout catch up before the lines are counted.
            QCoreApplication::processEvents();
            QVERIFY2(status.document()->firstBlock().layout()->lineCount() <= 3, qPrintable(status.toPlainText()));
            QVERIFY(status.document()->size().width() <= status.viewport()->width());
        }
    }
}

void TestMainWindow::failedSwitchCaptionTurnsRed()
{
    sim::PanelFaults faults;
    // The panel's reply at index 3 is replaced by the one given, so the read stops at SW4.
    faults.readReplyAt.insert(3, "01700");
    sim::PtyPanel panel(faults);
    MainWindow window(panel.devicePath());
    window.show();
    // Both helpers read SW n's caption through kCaptionNames: its text colour and what it tells a
    // screen reader.
    const auto captionColour = [&](int n) {
        return window.findChild<QLabel *>(QLatin1String(kCaptionNames[n - 1]))->palette().color(QPalette::WindowText);
    };
    const auto said = [&](int n) {
        return QAccessible::queryAccessibleInterface(window.findChild<QLabel *>(QLatin1String(kCaptionNames[n - 1])))
            ->text(QAccessible::Description);
    };
    clickButton(&window, "READ_CONFIG");
    QCOMPARE(captionColour(4), QColor(255, 0, 0));
    QCOMPARE(said(4), QStringLiteral("STOPPED HERE"));
    // Only the switch where the read stopped is marked.
    for (int n : {1, 3, 5, 10}) {
        QCOMPARE(captionColour(n), QColor(Qt::white));
        QCOMPARE(said(n), QString());
    }

    // The next command clears it; a write refused at an incomplete SW2 marks SW2.
    for (int i = 0; i < kSwitchCount; ++i)
        window.selectModulePosition(i, i == 1 ? 5 : 0);
    // No channel for SW2, which leaves it incomplete and the write refused.
    window.selectChannelPosition(1, -1);
    clickButton(&window, "WRITE_CONFIG");
    // Starting the write cleared SW4's mark before the refusal marked SW2.
    QCOMPARE(captionColour(4), QColor(Qt::white));
    QCOMPARE(said(4), QString());
    QCOMPARE(captionColour(2), QColor(255, 0, 0));
}

void TestMainWindow::closingTheWindowEndsTheWait()
{
    sim::PanelFaults silent;
    // The panel never answers, so the read would wait out the whole greeting.
    silent.silent = true;
    sim::PtyPanel panel(silent);
    MainWindow window(panel.devicePath());
    window.show();
    // Closed 250 ms into the wait, from inside the click's event processing.
    QTimer::singleShot(250, &window, &QWidget::close);
    QElapsedTimer clock;
    clock.start();
    // The click returns only when the read has ended, so the clock measures all of the wait.
    clickButton(&window, "READ_CONFIG");
    // Before the greeting's six ticks would have run out.
    QVERIFY2(clock.elapsed() < 250 + 300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!window.isVisible());
    // After the close the port is shut and no operation is left running.
    QVERIFY(!window.session().port().isOpen());
    QVERIFY(!window.operationRunning());
}

void TestMainWindow::closingDuringAWriteSendsNothingMore()
{
    sim::PtyPanel panel;
    MainWindow window(panel.devicePath());
    window.show();
    // All "N/A", so the write goes ahead.
    for (int i = 0; i < kSwitchCount; ++i)
        window.selectModulePosition(i, 0);
    // -1 until the close has been set off, then the number of commands sent by then.
    qsizetype sentWhenClosed = -1;
    // Closed during the pause before a write step.
    connect(&panel, &sim::PtyPanel::replied, &window, [&](const QByteArray &reply) {
        // Set off once, by the first reply after the read command for 3 has been sent exactly
        // once, leaving out the one reply named here.
        if (sentWhenClosed < 0 && panel.countOf(PanelProtocol::readCommand(3)) == 1 && reply != "D000D") {
            sentWhenClosed = panel.commands().size();
            // The close comes 30 ms later, during the pause before the next write step.
            QTimer::singleShot(30, &window, &QWidget::close);
        }
    });
    clickButton(&window, "WRITE_CONFIG");
    QVERIFY(sentWhenClosed > 0);
    QSignalSpy more(&panel, &sim::PtyPanel::commandReceived);
    // wait() is false when no command comes within 300 ms.
    QVERIFY(!more.wait(300));
    // The count is unchanged: nothing was sent after the close.
    QCOMPARE(panel.commands().size(), sentWhenClosed);
    QVERIFY(!window.session().port().isOpen());
}

void TestMainWindow::serviceKitCommands()
{
    // In the window's context menu, each with its shortcut, named as shown.
    QCOMPARE(m_form->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The actions in the order they were added, which is the order checked below.
    const QList<QAction *> items = m_form->actions();
    const QList<std::pair<QString, QKeySequence>> expected{
        {ServiceMenu::kSaveSheet, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {ServiceMenu::kSaveTrace, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {ServiceMenu::kFindPanel, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {ServiceMenu::kStation, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {ServiceMenu::kAbout, QKeySequence(Qt::Key_F1)}};
    QCOMPARE(items.size(), expected.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        QCOMPARE(std::pair(items[i]->text(), items[i]->shortcut()), expected[i]);
    ClosingDialogs *dialogs = giveDialogs<ClosingDialogs>(*m_form);
    QTemporaryDir dir;
    // pdftotext -layout writes the text to standard output; the regular expression takes out
    // "MADE" and the two words after it, so sheets made at different times compare equal.
    const auto textOf = [](const QString &pdf) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished(10000);
        // Everything but the time it was made.
        return QString::fromUtf8(text.readAllStandardOutput())
            .remove(QRegularExpression(QStringLiteral("MADE +\\S+ \\S+")));
    };

    // A sheet of incomplete switches is refused as a save is.
    dialogs->saveAs = dir.filePath(QStringLiteral("refused.pdf"));
    // Every switch is still incomplete, so the sheet is refused and nothing is written.
    items[0]->trigger();
    QCOMPARE(m_form->statusBox().toPlainText(), StatusTexts::kIncomplete);
    QVERIFY(!QFile::exists(*dialogs->saveAs));
    // The sheet of an opened file is the one kdr-panel makes of it.
    QFile file(dir.filePath(QStringLiteral("sample.kdc")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A configuration with a name, a place and ten code and designation pairs, in the file format
    // the window opens.
    file.write("\"COACH\",\"PORCH LIGHT\",13,\"AWNING\",160,\"PUMP\",159,\"STEP\",0,\"\",25,\"HEATER\",99,\"\",150,"
               "\"FAN\",42,\"TV\",7,\"\",158,159\r\n");
    file.close();
    m_form->openFile(file.fileName());
    // Never over the configuration it shows.
    dialogs->saveAs = file.fileName();
    items[0]->trigger();
    // Saving the sheet over the open configuration file is refused with a message.
    QVERIFY(dialogs->messages.last().endsWith(QStringLiteral("it is the configuration file in use.")));
    // The configuration file is untouched.
    QVERIFY(file.open(QIODevice::ReadOnly) && file.readAll().startsWith("\"COACH\""));
    file.close();
    dialogs->saveAs = dir.filePath(QStringLiteral("window.pdf"));
    items[0]->trigger();
    QProcess sheet;
    // The command-line tool is built next to the tests; it makes its own sheet of the same file.
    sheet.start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"),
                {QStringLiteral("sheet"), file.fileName(), QStringLiteral("--output"),
                 dir.filePath(QStringLiteral("cli.pdf"))});
    QVERIFY(sheet.waitForFinished(10000));
    // The sheet holds the place name from the file, so it is the sheet of that file.
    QVERIFY(textOf(*dialogs->saveAs).contains(QStringLiteral("PORCH LIGHT")));
    QCOMPARE(textOf(*dialogs->saveAs), textOf(dir.filePath(QStringLiteral("cli.pdf"))));

    // The wire trace of a read holds the frames kdr-panel read --trace sends.
    sim::PtyPanel panel({}, dir.filePath(QStringLiteral("panel")));
    m_form->session().setDevice(panel.devicePath());
    bool availableMeanwhile = true;
    // Stays true only if the sheet command was enabled at every command the panel received; the
    // check wants it false, so it was disabled at one at least.
    connect(&panel, &sim::PtyPanel::commandReceived, this, [&] { availableMeanwhile &= items[0]->isEnabled(); });
    clickButton(m_form, "READ_CONFIG");
    QCOMPARE(m_form->statusBox().toPlainText(), StatusTexts::kReadSuccessful);
    QVERIFY(!availableMeanwhile && items[0]->isEnabled()); // none during an operation
    // Other dialogs take nothing of what the window keeps.
    dialogs = giveDialogs<ClosingDialogs>(*m_form);
    dialogs->saveAs = dir.filePath(QStringLiteral("trace.txt"));
    // The second action saves the wire trace of the last operation.
    items[1]->trigger();
    QFile trace(*dialogs->saveAs);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(trace.readAll());
    QVERIFY(saved.startsWith(QStringLiteral("KDR switch panel tool " KDR_VERSION ", wire trace\n")));
    QVERIFY(saved.contains(QStringLiteral("Port: ") + panel.devicePath()));
    // The frames sent are what follows " -> " on the lines of the link's log category.
    const auto frames = [](const QString &text) {
        QStringList sent;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("kdr.link: ")) && line.contains(QStringLiteral(" -> ")))
                sent << line.section(QStringLiteral(" -> "), 1);
        return sent;
    };
    QProcess read;
    // The command-line read with --trace writes its trace to standard error, read below.
    read.start(QStringLiteral(KDR_BIN_DIR "/kdr-panel"),
               {QStringLiteral("read"), QStringLiteral("--port"), panel.devicePath(), QStringLiteral("--trace")});
    QTRY_COMPARE_WITH_TIMEOUT(read.state(), QProcess::NotRunning, 10000);
    // Eleven frames: the handshake and ten reads, as in commandsDuringAReadAreIgnored.
    QCOMPARE(frames(saved).size(), 11);
    QVERIFY(saved.count(QStringLiteral(" <- ")) >= 11); // and every reply (in pieces, on a busy machine)
    // The window's trace and the tool's send the same frames in the same order.
    QCOMPARE(frames(saved), frames(QString::fromUtf8(read.readAllStandardError())));

    // Finding the panel: the system's ports greeted at once, the panel's chosen and
    // remembered; the next read goes there.
    sim::PanelFaults silent;
    silent.silent = true;
    // A second simulated panel, one that never answers.
    sim::PtyPanel mute(silent, dir.filePath(QStringLiteral("mute")));
    // The mute panel is listed first, so finding the panel must pass over it.
    control<PortChooser>(QStringLiteral("SERIAL_PORT"))->setPortLister([&] {
        return QList<SerialPortDescription>{{mute.devicePath(), {}, {}, {}, {}, {}},
                                            {panel.devicePath(), {}, {}, {}, {}, {}}};
    });
    m_form->session().setDevice(mute.devicePath());
    items[2]->trigger();
    // The search is announced at once.
    QCOMPARE(m_form->statusBox().toPlainText(), StatusTexts::kSearching);
    // The sheet command is disabled while the search runs.
    QVERIFY(!items[0]->isEnabled());
    // The panel is found on its port within 3 s, despite the mute port.
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusBox().toPlainText(),
                              StatusTexts::panelFoundOn(shortDeviceName(panel.devicePath())), 3000);
    QCOMPARE(m_form->session().device(), panel.devicePath());
    // The found port is remembered, as a typed one is.
    QCOMPARE(Preferences::rememberedPort(), panel.devicePath());
    QVERIFY(items[0]->isEnabled());
    clickButton(m_form, "READ_CONFIG");
    QCOMPARE(m_form->statusBox().toPlainText(), StatusTexts::kReadSuccessful);

    // A computer without serial ports says so at once.
    control<PortChooser>(QStringLiteral("SERIAL_PORT"))->setPortLister([] { return QList<SerialPortDescription>{}; });
    items[2]->trigger();
    // With no ports to greet, the search ends within a second.
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusBox().toPlainText(), StatusTexts::kNoSerialPorts, 1000);
    QCOMPARE(m_form->statusBox().background(), QColor(255, 0, 0));
    // The command is enabled again once the search has ended.
    QTRY_VERIFY(items[2]->isEnabled());
}

void TestMainWindow::closingTheWindowEndsTheProgram()
{
    // What main() does, with a read under way when the window is closed; it must be
    // the last window for the program to end.
    delete m_form;
    // Null so that the cleanup after this test deletes nothing.
    m_form = nullptr;
    sim::PanelFaults late;
    // Each reply 60 ms late, so the read runs well past the close.
    late.replyDelay = std::chrono::milliseconds(60);
    sim::PtyPanel panel(late);
    MainWindow window(panel.devicePath());
    window.show();
    // Queued, so the click runs inside the event loop started below.
    QTimer::singleShot(0, this, [&] { clickButton(&window, "READ_CONFIG"); });
    // Closing the last window quits the application, which ends exec().
    QTimer::singleShot(400, &window, &QWidget::close);
    QElapsedTimer clock;
    clock.start();
    // Returns when the application quits.
    const int status = QApplication::exec();
    // A close during a read still ends the program with status 0.
    QCOMPARE(status, 0);
    // Long before the read (eleven late replies) would have ended.
    QVERIFY2(clock.elapsed() < 400 + 800, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!window.session().port().isOpen());
    QVERIFY(!window.operationRunning());
    // The status box shows red, as when a read does not finish.
    QCOMPARE(window.statusBox().background(), QColor(255, 0, 0));
}

// QTEST_MAIN makes a QApplication for these widget tests, where the record test makes do without a
// GUI.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

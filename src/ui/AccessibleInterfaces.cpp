// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleInterfaces.h"

#include "MainWindow.h"
#include "PortChooser.h"
#include "StatusTextBox.h"
#include "station/AnnouncedText.h"
#include "station/StationWindow.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kdr {

namespace {

// A status bar whose text is the text it shows, read-only: what a screen reader
// announces when that text changes.
class StatusTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // Both kinds below take the StatusBar role. `multiLine` is only reported in the state; it does
    // not change how the text is read.
    StatusTextAccessible(QWidget *widget, bool multiLine)
        : QAccessibleWidget(widget, QAccessible::StatusBar), m_multiLine(multiLine)
    {
    }

    // Only the text interface is added here; the widget's base answers every other kind.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = m_multiLine;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        // The value is the text shown; the name, the description and the rest come from the
        // widget.
        return t == QAccessible::Value ? shown() : QAccessibleWidget::text(t);
    }
    QString text(int start, int end) const override
    {
        // Both ends are clamped to 0 through the character count, so an offset past either end
        // reads as far as the text goes.
        start = clamped(start);
        return shown().mid(start, clamped(end) - start);
    }
    int characterCount() const override { return int(shown().size()); }
    void scrollToSubstring(int, int) override {} // every text fits
    // The whole text is one run with no attributes. The run is 0 through the count for any offset
    // from 0 up to and including the count, and -1, -1 for any other.
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        if (offset < 0 || offset > characterCount())
            *start = *end = -1;
        return QString();
    }

protected:
    virtual QString shown() const = 0;
    // Keeps an offset between 0 and the length of the shown text.
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

private:
    bool m_multiLine;
};

class StatusBoxAccessible : public StatusTextAccessible {
public:
    // Multi-line, because the box shows its text in a document.
    explicit StatusBoxAccessible(StatusTextBox *box) : StatusTextAccessible(box, true) {}

    // Text: the plain text the box shows. It can be selected, not edited.
    void selection(int index, int *start, int *end) const override
    {
        // The box has at most one selection, index 0; without a selection, or for any other index,
        // both ends are 0.
        const QTextCursor cursor = box()->textCursor();
        *start = *end = 0;
        if (index == 0 && cursor.hasSelection()) {
            *start = cursor.selectionStart();
            *end = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    // Adding replaces the one selection the box can hold.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }
    void setSelection(int, int start, int end) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(clamped(start));
        // The anchor goes at `start` and the cursor at `end`, so an `end` before `start` gives a
        // backward selection.
        cursor.setPosition(clamped(end), QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(clamped(position));
        box()->setTextCursor(cursor);
    }
    QRect characterRect(int offset) const override
    {
        // A new cursor on the document, so that measuring does not move the box's own cursor.
        QTextCursor cursor(box()->document());
        cursor.setPosition(clamped(offset));
        QRect r = box()->cursorRect(cursor);
        // The caret's rectangle widened to the advance of the character at the offset; at the end
        // of the text there is no character, so the width is 0.
        r.setWidth(box()->fontMetrics().horizontalAdvance(shown().mid(clamped(offset), 1)));
        // Mapped from the viewport to screen coordinates, as assistive tools expect.
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // The point arrives in screen coordinates; one outside the visible viewport gives -1.
        const QPoint inside = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(inside))
            return -1;
        return box()->cursorForPosition(inside).position();
    }

private:
    StatusTextBox *box() const { return static_cast<StatusTextBox *>(widget()); }
    QString shown() const override { return box()->toPlainText(); }
};

// A station's announced line: its text can be read, not selected.
class AnnouncedTextAccessible : public StatusTextAccessible {
public:
    explicit AnnouncedTextAccessible(AnnouncedText *line) : StatusTextAccessible(line, false) {}

    // The line has no selection and no cursor: the answers are always empty or 0, and the setters
    // do nothing.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics = widget()->fontMetrics();
        // One line: a character's left edge is the width of the text before it, at the widget's
        // top, and its height is the font's height.
        const QPoint at = widget()->mapToGlobal(QPoint(metrics.horizontalAdvance(shown().left(offset)), 0));
        return QRect(at, QSize(metrics.horizontalAdvance(shown().mid(offset, 1)), metrics.height()));
    }
    int offsetAtPoint(const QPoint &) const override { return -1; }

private:
    QString shown() const override { return static_cast<AnnouncedText *>(widget())->text(); }
};

// An editable combo box, as Qt presents one, but named by its accessible name.
class PortChooserAccessible : public QAccessibleWidget {
public:
    // The combo box role, so that tools treat the chooser as Qt treats an editable combo box.
    explicit PortChooserAccessible(PortChooser *chooser) : QAccessibleWidget(chooser, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return chooser()->currentText();
        return QAccessibleWidget::text(t);
    }

    // Its children: the list it opens, and the text typed into it.
    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        switch (index) {
        case 0:
            return QAccessible::queryAccessibleInterface(chooser()->view());
        case 1:
            return QAccessible::queryAccessibleInterface(chooser()->lineEdit());
        default:
            return nullptr;
        }
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Anything that is neither the list nor the text box gives -1.
        if (child->object() == chooser()->view())
            return 0;
        if (child->object() == chooser()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QLineEdit *edit = chooser()->lineEdit();
        // Only the text box is found by position; a point anywhere else, the open list included,
        // finds no child.
        return QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y) ? child(1) : nullptr;
    }
    // The chooser is its text box's focus proxy: the text box is what has the focus.
    QAccessibleInterface *focusChild() const override { return child(1); }

    QStringList actionNames() const override
    {
        // Both actions come before the widget's own actions.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        // Either action toggles the list: it hides the list when it is showing and shows it
        // otherwise.
        if (chooser()->view()->isVisible())
            chooser()->hidePopup();
        else
            chooser()->showPopup();
    }

private:
    PortChooser *chooser() const { return static_cast<PortChooser *>(widget()); }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // Both kinds of top-level window get the Window role, which a screen reader names by the
    // window's title.
    if (className == QLatin1String(MainWindow::staticMetaObject.className()) ||
        className == QLatin1String(StationWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String(StatusTextBox::staticMetaObject.className()))
        return new StatusBoxAccessible(static_cast<StatusTextBox *>(object));
    if (className == QLatin1String(AnnouncedText::staticMetaObject.className()))
        return new AnnouncedTextAccessible(static_cast<AnnouncedText *>(object));
    if (className == QLatin1String(PortChooser::staticMetaObject.className()))
        return new PortChooserAccessible(static_cast<PortChooser *>(object));
    // With nullptr, Qt answers with its own interface for the object.
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // A function-local static is initialised once, even with calls from several threads, so the
    // factory is installed only on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace kdr

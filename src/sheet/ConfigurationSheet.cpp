// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationSheet.h"

#include "files/ConfigurationFile.h"
#include "files/FileIdentity.h"

#include "art/PanelFace.h"
#include "model/SwitchDecoding.h"
#include "model/SystemErrorText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace kdr::ConfigurationSheet {

namespace {

// save() sets the PDF writer to this resolution, so the painter works in dots, and Page::dots
// converts points at 300/72: one inch, 72 points, becomes 300 dots.
constexpr int kDotsPerInch = 300;
constexpr double kMargin = 40; // points
// PanelLayout gives its rectangles in twips, at 20 to the point, so a rectangle 2400 twips wide is
// 120 points wide.
constexpr double kTwipsPerPoint = 20;

// Drawing in points on a device counted in dots.
class Page {
public:
    // Only a reference to the painter is kept, so the painter must outlive the Page; `points` is
    // the page's size, which the layout code below measures against.
    Page(QPainter &painter, QSizeF points) : m_painter(painter), m_points(points) {}

    QSizeF size() const { return m_points; }
    // For example, the 40-point margin is 40 * 300 / 72, about 166.7 dots.
    static double dots(double points) { return points * kDotsPerInch / 72.0; }
    static QRectF dots(const QRectF &points)
    {
        return {dots(points.x()), dots(points.y()), dots(points.width()), dots(points.height())};
    }

    void font(double points, bool bold = false)
    {
        // Every text on the sheet uses this family; the sans-serif style hint lets the font system
        // pick another sans-serif face where this one is not installed.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(points);
        font.setBold(bold);
        m_painter.setFont(font);
    }
    // The text in the box, at the font's size or smaller down to `smallest` points,
    // then cut with "…" if it still does not fit.
    void text(const QRectF &points, const QString &text, int flags, double smallest = 0)
    {
        // The painter's font is the starting size, and the shrunk size stays on the painter
        // afterwards, so the code below calls font() again before each text that needs a fresh
        // size.
        QFont font = m_painter.font();
        // The size steps down by half a point while the text is wider than the box, and stops at
        // the first size not above `smallest`; with `smallest` at 0, the default, the size never
        // changes.
        while (smallest > 0 && font.pointSizeF() > smallest &&
               QFontMetricsF(font, m_painter.device()).horizontalAdvance(text) > dots(points.width()))
            font.setPointSizeF(font.pointSizeF() - 0.5);
        m_painter.setFont(font);
        // Measured on the device, in dots, because the box is drawn in dots; text that already
        // fits is returned unchanged.
        const QString shown =
            QFontMetricsF(font, m_painter.device()).elidedText(text, Qt::ElideRight, dots(points.width()));
        m_painter.drawText(dots(points), flags, shown);
    }
    void line(QPointF from, QPointF to, double width = 0.75)
    {
        // The default width of 0.75 point is 0.75 * 300 / 72, about 3.1 dots.
        m_painter.setPen(QPen(Qt::black, dots(width)));
        m_painter.drawLine(QPointF(dots(from.x()), dots(from.y())), QPointF(dots(to.x()), dots(to.y())));
    }
    QPainter &painter() { return m_painter; }

private:
    QPainter &m_painter;
    QSizeF m_points;
};

QString moduleAndChannel(Code code)
{
    const Assignment assignment = assignmentOf(code);
    // Just the module when the assignment has no channel, else the module and channel with a space
    // between them.
    return assignment.channel.isEmpty() ? assignment.module : assignment.module + QLatin1Char(' ') + assignment.channel;
}

// The panel's face, `width` points wide, with each switch's designation and assignment
// where the window shows its designation box and its lists. Returns its height.
double paintFace(Page &page, QPointF topLeft, double width, const SheetContent &content)
{
    const QRect face = PanelLayout::face();
    // The face's width in points is its width in twips divided by 20. For example, a face 6000
    // twips wide is 300 points, and at a `width` of 450 the scale is 1.5.
    const double scale = width / (face.width() / kTwipsPerPoint);
    // Maps a rectangle in twips, relative to the face's top-left corner, to points on the page
    // starting at `topLeft`.
    const auto place = [&](const QRect &twips) {
        return QRectF(topLeft.x() + (twips.x() - face.x()) / kTwipsPerPoint * scale,
                      topLeft.y() + (twips.y() - face.y()) / kTwipsPerPoint * scale,
                      twips.width() / kTwipsPerPoint * scale, twips.height() / kTwipsPerPoint * scale);
    };
    const QRectF faceArea = place(face);
    paintPanelFace(page.painter(), Page::dots(faceArea).toRect());
    for (int i = 0; i < kSwitchCount; ++i) {
        QPainter &painter = page.painter();
        painter.setPen(Qt::white);
        page.font(9, true);
        const QRectF caption = place(PanelLayout::caption(i));
        // The box is widened by 6 points on each side and by 4 above and below, so that "SW10" has
        // room at the caption's place.
        page.text(caption.adjusted(-6, -4, 6, 4), QStringLiteral("SW%1").arg(i + 1), Qt::AlignCenter);
        // The designation on a white label, as the window's box shows it.
        const QRectF label = place(PanelLayout::designation(i));
        painter.fillRect(Page::dots(label), Qt::white);
        painter.setPen(Qt::black);
        page.font(9);
        // The designation shrinks to as little as 6 points to fit the label, then is cut with "…".
        page.text(label.adjusted(2, 0, -2, 0), content.designations[i], Qt::AlignVCenter | Qt::AlignLeft, 6);
        // The assignment across both lists.
        const QRectF lists = place(PanelLayout::moduleList(i)).united(place(PanelLayout::channelList(i)));
        painter.setPen(Qt::white);
        page.font(16, true);
        // The assignment fills the top 65% of both lists together and may shrink from 16 points to
        // 10.
        page.text(lists.adjusted(0, 0, 0, -lists.height() * 0.35), moduleAndChannel(content.codes[i]), Qt::AlignCenter,
                  10);
        page.font(8);
        // The code takes the bottom 38%, starting at 62% of the height, so it overlaps the
        // assignment's box by 3% of the height.
        page.text(lists.adjusted(0, lists.height() * 0.62, 0, 0), QStringLiteral("CODE %1").arg(content.codes[i]),
                  Qt::AlignCenter);
    }
    // The caller places the table below this height.
    return faceArea.height();
}

void paintTable(Page &page, double top, const SheetContent &content)
{
    const double left = kMargin, right = page.size().width() - kMargin, row = 15;
    // The left edges of the five columns, in points; the last column runs to the right margin.
    const double columns[] = {left, left + 60, left + 130, left + 200, left + 250};
    const QStringList headings{QStringLiteral("SWITCH"), QStringLiteral("MODULE"), QStringLiteral("CHANNEL"),
                               QStringLiteral("CODE"), QStringLiteral("DESIGNATION")};
    page.painter().setPen(Qt::black);
    page.font(9, true);
    for (qsizetype c = 0; c < headings.size(); ++c)
        page.text(QRectF(columns[c], top, (c + 1 < headings.size() ? columns[c + 1] : right) - columns[c], row),
                  headings[c], Qt::AlignVCenter | Qt::AlignLeft);
    page.line({left, top + row}, {right, top + row});
    page.font(9);
    for (int i = 0; i < kSwitchCount; ++i) {
        // Row i is drawn at top + 15 * (i + 1) + 2: one row below the headings, plus 2 points of
        // room under the rule.
        const double y = top + row * (i + 1) + 2;
        const Assignment assignment = assignmentOf(content.codes[i]);
        const QStringList cells{QStringLiteral("SW%1").arg(i + 1), assignment.module, assignment.channel,
                                QString::number(content.codes[i]), content.designations[i]};
        for (qsizetype c = 0; c < cells.size(); ++c)
            page.text(QRectF(columns[c], y, (c + 1 < cells.size() ? columns[c + 1] : right) - columns[c], row),
                      cells[c], Qt::AlignVCenter | Qt::AlignLeft);
    }
}

} // namespace

QPageSize paperFor(const QLocale &locale)
{
    // Only these two territories get Letter; every other locale gets A4.
    const bool letter = locale.territory() == QLocale::UnitedStates || locale.territory() == QLocale::Canada;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

void paint(QPagedPaintDevice &device, const SheetContent &content)
{
    QPainter painter(&device);
    // The full rectangle of the page, margins included, in points, so kMargin is measured from the
    // paper's edge.
    Page page(painter, device.pageLayout().fullRect(QPageLayout::Point).size());
    const double width = page.size().width(), height = page.size().height();
    painter.setPen(Qt::black);
    page.font(16, true);
    page.text(QRectF(kMargin, kMargin, width - 2 * kMargin, 22), QStringLiteral("SWITCH PANEL CONFIGURATION SHEET"),
              Qt::AlignLeft | Qt::AlignVCenter);
    page.font(13, true);
    page.text(QRectF(kMargin, kMargin + 24, width - 2 * kMargin, 18),
              QStringLiteral("PANEL NAME  %1").arg(content.panelName), Qt::AlignLeft | Qt::AlignVCenter);
    page.font(9);
    const QString file = content.fileName.isEmpty() ? QStringLiteral("(NOT SAVED)") : content.fileName;
    page.text(QRectF(kMargin, kMargin + 44, width - 2 * kMargin, 14),
              QStringLiteral("FILE  %1     MADE  %2     KDR SWITCH PANEL TOOL %3")
                  .arg(file, content.made.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), content.version),
              Qt::AlignLeft | Qt::AlignVCenter);

    // The face as large as the page leaves room for, above the table and the signature.
    const QRect face = PanelLayout::face();
    // The table is 11 rows of 15 points (the headings and ten switches) plus 10 points. The face
    // starts 66 points below the margin, under the three heading lines, the last of which ends at
    // 58.
    const double tableHeight = 15 * 11 + 10, signature = 50, faceTop = kMargin + 66;
    // For example, A4 is 842 points high: 842 - 106 - 175 - 50 - 40 - 12 = 459 points for the
    // face.
    const double faceHeight = height - faceTop - tableHeight - signature - kMargin - 12;
    // The face is the width that keeps its proportions at that height, but never wider than the
    // space between the margins (515 points on A4, which is 595 wide).
    const double faceWidth = std::min(width - 2 * kMargin, faceHeight * face.width() / face.height());
    // Centred across the page.
    const double drawn = paintFace(page, QPointF((width - faceWidth) / 2, faceTop), faceWidth, content);
    paintTable(page, faceTop + drawn + 12, content);

    // The signature line is 8 points above the bottom margin, with its captions in 14-point boxes
    // 16 points above it.
    const double signatureLine = height - kMargin - 8;
    painter.setPen(Qt::black);
    page.font(10);
    page.text(QRectF(kMargin, signatureLine - 16, 90, 14), QStringLiteral("TECHNICIAN"), Qt::AlignLeft);
    page.line({kMargin + 80, signatureLine}, {width * 0.6, signatureLine});
    page.text(QRectF(width * 0.6 + 16, signatureLine - 16, 40, 14), QStringLiteral("DATE"), Qt::AlignLeft);
    page.line({width * 0.6 + 52, signatureLine}, {width - kMargin, signatureLine});
}

SheetContent contentOf(const QString &panelName, const QString &file, const std::array<Code, kSwitchCount> &codes,
                       const std::array<QString, kSwitchCount> &designations)
{
    SheetContent content;
    content.panelName = panelName;
    // Only the name is kept, without its folder.
    content.fileName = file.isEmpty() ? QString() : QFileInfo(file).fileName();
    content.made = QDateTime::currentDateTime();
    content.version = QStringLiteral(KDR_VERSION);
    content.codes = codes;
    content.designations = designations;
    return content;
}

QString problemMaking(const QString &path, const KeptFiles &kept)
{
    // A file that problemReplacing() refuses is reported first; only after that is the path
    // checked as a configuration file would be.
    if (QString problem = problemReplacing(path, kept, "%PDF-", QStringLiteral("configuration sheet"));
        !problem.isEmpty())
        return problem;
    return ConfigurationFile::problemSavingTo(path);
}

QString save(const QString &path, const SheetContent &content, const KeptFiles &kept)
{
    if (QString problem = problemMaking(path, kept); !problem.isEmpty())
        return problem;
    // Taken from the system locale, as paperFor() decides.
    const QPageSize paper = paperFor(QLocale::system());
    // QSaveFile writes to a temporary file and replaces `path` only on commit(), so a failure
    // anywhere before that leaves the earlier sheet as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return plainSystemError(file.errorString());
    {
        // The block ends the writer's life before commit(); the painter inside paint() ends when
        // paint() returns, which finishes the PDF.
        QPdfWriter pdf(&file);
        pdf.setResolution(kDotsPerInch);
        pdf.setPageSize(paper);
        // Zero margins, so the full page rectangle that paint() measures from is the area drawn
        // on, and kMargin is the only margin.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QStringLiteral("Switch panel configuration sheet: %1").arg(content.panelName));
        pdf.setCreator(QStringLiteral("KDR switch panel tool %1").arg(content.version));
        paint(pdf, content);
    }
    if (!file.commit())
        return plainSystemError(file.errorString());
    return {};
}

} // namespace kdr::ConfigurationSheet

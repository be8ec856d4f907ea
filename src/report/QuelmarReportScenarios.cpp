// The report's pages after the first: the calibration and the kept scenarios
// side by side on landscape pages, the scenarios split over as many pages as
// they need at the report's own type sizes, the row headings and the
// calibration repeated on each.
#include "QuelmarReport.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Quelmar {

namespace {

// More scenarios than this side by side are hard to follow across a page,
// however many would fit.
constexpr int kMostScenariosPerPage = 6;
// The figures' columns in millimetres: never narrower, so that a short table
// does not look cramped, nor wider; a longer text wraps.
constexpr double kNarrowestColumn = 24;
constexpr double kWidestColumn = 45;
// The row headings' column at most.
constexpr double kWidestHeading = 60;

const QColor kInk(Qt::black);
const QColor kDifferenceInk(0x40, 0x40, 0x40);
const QColor kRule(0xa0, 0xa0, 0xa0);
const QColor kCalibrationShade(0xee, 0xee, 0xee);

// The text in lines no wider than `width`: broken at blanks, and within a word
// only where the word alone is wider.
QString Broken(const QFontMetricsF &metrics, const QString &text, double width)
{
    QStringList lines;
    QString line;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        while (word.size() > 1 && metrics.horizontalAdvance(word) > width) {
            qsizetype fit = 1;
            while (fit < word.size() && metrics.horizontalAdvance(word.left(fit + 1)) <= width)
                ++fit;
            if (word.at(fit - 1).isHighSurrogate())
                ++fit; // a letter beyond the first plane stays whole
            lines << word.left(fit);
            word = word.mid(fit);
        }
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

// What every comparison page shares, in device pixels.
struct TLayout {
    QPaintDevice *device;
    double perMm;
    QFont title, body, strong, difference;
    double pad;     // left and right in a cell
    double rowPad;  // above and below in a row
    double heading; // the row headings' width
    double column;  // each figures' column
    int perPage;    // scenarios side by side
    double headerHeight;
    QList<double> rowHeights;

    double TextWidth(const QFont &font, const QString &text) const
    {
        return QFontMetricsF(font, device).horizontalAdvance(text);
    }
    // The text broken for a box of that width, and its height there.
    QString Lines(const QFont &font, const QString &text, double width) const
    {
        return Broken(QFontMetricsF(font, device), text, width);
    }
    double TextHeight(const QFont &font, const QString &text, double width) const
    {
        if (text.isEmpty())
            return 0;
        return QFontMetricsF(font, device).boundingRect(QRectF(0, 0, width, 1e9), 0, Lines(font, text, width)).height();
    }
    // A figure over its difference.
    double CellHeight(const TComparisonCell &cell) const
    {
        const double width = column - 2 * pad;
        const double below = TextHeight(difference, cell.difference, width);
        return TextHeight(body, cell.value, width) + (below > 0 ? 0.5 * perMm + below : 0);
    }
};

QString Corner()
{
    return QStringLiteral("Parameter");
}

TLayout Measure(QPaintDevice *device, const QRectF &page, const TComparisonTable &table)
{
    TLayout l{};
    l.device = device;
    l.perMm = device->logicalDpiY() / 25.4;
    l.title = ReportFont(device, 16, true);
    l.body = ReportFont(device, 10, false);
    l.strong = ReportFont(device, 10, true);
    l.difference = ReportFont(device, 9, false);
    l.pad = 2 * l.perMm;
    // Beyond the widest text: a box's width worked back from its column's need
    // not be the text's to the last bit, and the text would break.
    const double slack = 0.5 * l.perMm;
    l.rowPad = 1.2 * l.perMm;

    double heading = l.TextWidth(l.strong, Corner());
    for (const QString &row : table.rows)
        heading = std::max(heading, l.TextWidth(l.body, row));
    l.heading = std::min(heading + 2 * l.pad + slack, kWidestHeading * l.perMm);

    // As wide as the widest figure; the names wrap to the figures' width, so
    // that a long one takes no room from the other scenarios.
    double widest = 0;
    for (const QList<TComparisonCell> &row : table.cells) {
        for (const TComparisonCell &cell : row)
            widest = std::max({widest, l.TextWidth(l.body, cell.value), l.TextWidth(l.difference, cell.difference)});
    }
    const double narrowest = std::clamp(widest + 2 * l.pad + slack, kNarrowestColumn * l.perMm, kWidestColumn * l.perMm);

    // As many scenarios as fit beside the calibration, spread evenly over the
    // pages, and the room that is left shared among the columns.
    const double room = page.width() - l.heading;
    const int scenarios = int(table.columns.size()) - 1;
    const int fit = std::clamp(int(std::floor(room / narrowest)) - 1, 1, kMostScenariosPerPage);
    const int pages = (scenarios + fit - 1) / fit;
    l.perPage = (scenarios + pages - 1) / pages;
    l.column = std::max(narrowest, std::min(room / (l.perPage + 1), kWidestColumn * l.perMm));

    l.headerHeight = l.TextHeight(l.strong, Corner(), l.heading - 2 * l.pad);
    for (const QString &name : table.columns)
        l.headerHeight = std::max(l.headerHeight, l.TextHeight(l.strong, name, l.column - 2 * l.pad));
    l.headerHeight += 2 * l.rowPad;
    // A row is as high on every page, so that the pages line up.
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        double height = l.TextHeight(l.body, table.rows[r], l.heading - 2 * l.pad);
        for (const TComparisonCell &cell : table.cells.value(r))
            height = std::max(height, l.CellHeight(cell));
        l.rowHeights << height + 2 * l.rowPad;
    }
    return l;
}

QString PageNote(int first, int count, int scenarios)
{
    QString which;
    if (scenarios == 1)
        which = QStringLiteral("The scenario");
    else if (count == scenarios)
        which = QStringLiteral("The %1 scenarios").arg(scenarios);
    else if (count == 1)
        which = QStringLiteral("Scenario %1 of %2").arg(first + 1).arg(scenarios);
    else
        which = QStringLiteral("Scenarios %1 to %2 of %3").arg(first + 1).arg(first + count).arg(scenarios);
    return which + QStringLiteral(" against the calibration; below each figure its difference to the calibration.");
}

// One page: the scenarios first to first + count - 1 and the rows from
// firstRow up to endRow, under the page's heading.
void PaintPage(QPainter &painter, const QRectF &page, const TLayout &l, const TComparisonTable &table, int first,
               int count, qsizetype firstRow, qsizetype endRow, bool continued)
{
    double y = page.top();
    const auto line = [&](const QFont &font, const QString &text, double after) {
        const double height = QFontMetricsF(font, l.device).height();
        painter.setFont(font);
        painter.setPen(kInk);
        painter.drawText(QRectF(page.left(), y, page.width(), height), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += height + after;
    };
    line(l.title, continued ? QStringLiteral("Scenarios compared (continued)") : QStringLiteral("Scenarios compared"),
         3 * l.perMm);
    line(l.body, PageNote(first, count, int(table.columns.size()) - 1), 5 * l.perMm);

    // The calibration's column, then the page's scenarios.
    QList<qsizetype> columns{0};
    for (int i = 0; i < count; ++i)
        columns << first + 1 + i;
    const double right = page.left() + l.heading + columns.size() * l.column;
    const auto x = [&](qsizetype i) { return page.left() + l.heading + double(i) * l.column; };
    const auto rule = [&](double at, double width) {
        painter.setPen(QPen(kRule, width * l.perMm));
        painter.drawLine(QPointF(page.left(), at), QPointF(right, at));
    };

    double height = l.headerHeight;
    for (qsizetype r = firstRow; r < endRow; ++r)
        height += l.rowHeights[r];
    painter.fillRect(QRectF(x(0), y, l.column, height), kCalibrationShade);

    painter.setFont(l.strong);
    painter.setPen(kInk);
    const auto text = [&](const QRectF &box, int alignment, const QString &shown) {
        QRectF drawn;
        painter.drawText(box, alignment, l.Lines(painter.font(), shown, box.width()), &drawn);
        return drawn;
    };
    text(QRectF(page.left() + l.pad, y + l.rowPad, l.heading - 2 * l.pad, l.headerHeight - 2 * l.rowPad),
         Qt::AlignLeft | Qt::AlignBottom, Corner());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        text(QRectF(x(i) + l.pad, y + l.rowPad, l.column - 2 * l.pad, l.headerHeight - 2 * l.rowPad),
             Qt::AlignRight | Qt::AlignBottom, table.columns[columns[i]]);
    }
    // Thin lines between the columns lead the eye down a scenario.
    painter.setPen(QPen(kRule, 0.1 * l.perMm));
    for (qsizetype i = 1; i < columns.size(); ++i)
        painter.drawLine(QPointF(x(i), y), QPointF(x(i), y + height));
    y += l.headerHeight;
    rule(y, 0.4);

    for (qsizetype r = firstRow; r < endRow; ++r) {
        const double top = y + l.rowPad;
        const double inner = l.rowHeights[r] - 2 * l.rowPad;
        painter.setFont(l.body);
        painter.setPen(kInk);
        text(QRectF(page.left() + l.pad, top, l.heading - 2 * l.pad, inner), Qt::AlignLeft | Qt::AlignTop, table.rows[r]);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const TComparisonCell cell = table.cells.value(r).value(columns[i]);
            const QRectF box(x(i) + l.pad, top, l.column - 2 * l.pad, inner);
            painter.setFont(l.body);
            painter.setPen(kInk);
            const QRectF drawn = text(box, Qt::AlignRight | Qt::AlignTop, cell.value);
            if (!cell.difference.isEmpty()) {
                painter.setFont(l.difference);
                painter.setPen(kDifferenceInk);
                const double below = cell.value.isEmpty() ? top : drawn.bottom() + 0.5 * l.perMm;
                text(QRectF(box.left(), below, box.width(), box.bottom() - below), Qt::AlignRight | Qt::AlignTop,
                     cell.difference);
            }
        }
        y += l.rowHeights[r];
        rule(y, 0.2);
    }
}

} // namespace

bool PaintComparisonPages(QPainter &painter, QPagedPaintDevice &device, const TComparisonTable &table)
{
    const int scenarios = int(table.columns.size()) - 1;
    if (scenarios < 1)
        return true;
    // A printer that cannot turn the page within a job keeps it upright, and
    // the layout takes fewer scenarios a page.
    device.setPageOrientation(QPageLayout::Landscape);
    if (!device.newPage())
        return false;
    const QRectF page(0, 0, device.width(), device.height());
    const TLayout l = Measure(&device, page, table);

    // The rows that fit under the headings; a table too long for one page
    // goes on over the next, its headings repeated.
    const double top = QFontMetricsF(l.title, &device).height() + 3 * l.perMm
        + QFontMetricsF(l.body, &device).height() + 5 * l.perMm + l.headerHeight;
    QList<qsizetype> rowBreaks{0};
    double y = top;
    for (qsizetype r = 0; r < l.rowHeights.size(); ++r) {
        if (y + l.rowHeights[r] > page.height() && r > rowBreaks.last()) {
            rowBreaks << r;
            y = top;
        }
        y += l.rowHeights[r];
    }
    rowBreaks << l.rowHeights.size();

    bool continued = false;
    for (int first = 0; first < scenarios; first += l.perPage) {
        for (qsizetype part = 0; part + 1 < rowBreaks.size(); ++part) {
            if (continued && !device.newPage())
                return false;
            PaintPage(painter, page, l, table, first, std::min(l.perPage, scenarios - first), rowBreaks[part],
                      rowBreaks[part + 1], continued);
            continued = true;
        }
    }
    return true;
}

} // namespace Quelmar

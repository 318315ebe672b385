/*
 * Lays out and draws the figures as a text column within the plot's layout. widths() measures the
 * table in the plot's font; the size hints use its total to claim the column's width, and draw()
 * uses the same measurements to place each cell. Measuring and drawing must therefore agree on
 * fonts, gaps and margins, or text would be cut or overlap.
 */
#include "ui/PaperFigures.h"

#include <algorithm>

namespace {

constexpr int kPaperMargin = 8;
constexpr int kColumnGap = 10;   // between columns

QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

PaperFigures::PaperFigures(QCustomPlot *plot) : QCPLayoutElement(plot)
{
    setLayer(QStringLiteral("axes"));
}

int PaperFigures::lineHeight() const
{
    return QFontMetrics(mParentPlot->font()).height();
}

int PaperFigures::lineCount() const
{
    int lines = 0;
    for (const FiguresSection &section : m_table)
        lines += 1 + (section.columns.isEmpty() ? 0 : 1) + int(section.rows.size()) + 1;
    return lines;
}

// The label column is shared by the whole table, while each section has value columns of its own.
// values gets one entry per section, in the table's order, and draw() relies on that to look them
// up by index.
PaperFigures::Widths PaperFigures::widths() const
{
    const QFontMetrics metrics(mParentPlot->font());
    const QFontMetrics bold(boldOf(mParentPlot->font()));
    Widths w;
    int sectionsWidth = 0;
    for (const FiguresSection &section : m_table) {
        // A section without headings still gets one value column. Values beyond the column count
        // are neither measured here nor drawn.
        QList<int> values(std::max<qsizetype>(1, section.columns.size()), 0);
        for (qsizetype c = 0; c < section.columns.size(); ++c)
            values[c] = metrics.horizontalAdvance(section.columns[c]);
        for (const FiguresRow &row : section.rows) {
            w.labels = std::max(w.labels, metrics.horizontalAdvance(row.label));
            for (qsizetype c = 0; c < row.values.size() && c < values.size(); ++c)
                values[c] = std::max(values[c], metrics.horizontalAdvance(row.values[c]));
        }
        // Each column brings its gap: widths of 40 and 50 make 10 + 40 + 10 + 50 = 110. With
        // labels 80 wide the total is 16 + 80 + 110 = 206.
        int width = 0;
        for (int v : values)
            width += kColumnGap + v;
        // The title starts at the labels, so only what sticks out beyond them counts. Later
        // sections can only widen w.labels, so the room found for an earlier title stays enough.
        sectionsWidth = std::max({sectionsWidth, width, bold.horizontalAdvance(section.title) - w.labels});
        w.values.append(values);
    }
    w.total = 2 * kPaperMargin + w.labels + sectionsWidth;
    return w;
}

QSize PaperFigures::minimumOuterSizeHint() const
{
    // The same width as in the maximum hint fixes the column's width, while the height is left to
    // the layout.
    return {widths().total, 0};
}

QSize PaperFigures::maximumOuterSizeHint() const
{
    return {widths().total, QWIDGETSIZE_MAX};
}

void PaperFigures::draw(QCPPainter *painter)
{
    const Widths w = widths();
    const int height = lineHeight();
    const QRect area = rect();
    int y = area.top() + kPaperMargin;
    painter->setPen(m_colour);
    for (qsizetype s = 0; s < m_table.size(); ++s) {
        const FiguresSection &section = m_table[s];
        painter->setFont(boldOf(mParentPlot->font()));
        painter->drawText(QRect(area.left() + kPaperMargin, y, w.total, height), Qt::AlignLeft | Qt::AlignVCenter,
                          section.title);
        y += height;
        painter->setFont(mParentPlot->font());
        // Draws one row, for headings and figures alike, and moves y on to the next. Values are
        // right-aligned in their columns, so figures of different length end at the same edge.
        const auto line = [&](const QString &label, const QStringList &values) {
            painter->drawText(QRect(area.left() + kPaperMargin, y, w.labels, height), Qt::AlignLeft | Qt::AlignVCenter, label);
            int x = area.left() + kPaperMargin + w.labels;
            for (qsizetype c = 0; c < values.size() && c < w.values[s].size(); ++c) {
                x += kColumnGap;
                painter->drawText(QRect(x, y, w.values[s][c], height), Qt::AlignRight | Qt::AlignVCenter, values[c]);
                x += w.values[s][c];
            }
            y += height;
        };
        if (!section.columns.isEmpty())
            line(QString(), section.columns);
        for (const FiguresRow &row : section.rows)
            line(row.label, row.values);
        // Half a line sets the next section apart.
        y += height / 2;
    }
}

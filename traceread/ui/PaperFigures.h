#pragma once

#include "core/FiguresTable.h"

#include <qcustomplot.h>

// The figures of the panel beside the chart as the page shows them: a
// column right of the plot area, each section's title in bold over its rows
// of labels and values, in the colour given (the chart's foreground, black on
// paper).
class PaperFigures : public QCPLayoutElement
{
    Q_OBJECT

public:
    explicit PaperFigures(QCustomPlot *plot);

    void setTable(const FiguresTable &table) { m_table = table; }
    const FiguresTable &table() const { return m_table; }
    void setTextColour(const QColor &colour) { m_colour = colour; }

    QSize minimumOuterSizeHint() const override;
    QSize maximumOuterSizeHint() const override;

protected:
    void draw(QCPPainter *painter) override;

private:
    // The width of the labels' column and of each section's value columns.
    struct Widths
    {
        int labels = 0;
        QList<QList<int>> values;   // per section, per column
        int total = 0;
    };
    Widths widths() const;
    int lineHeight() const;
    int lineCount() const;

    FiguresTable m_table;
    QColor m_colour = Qt::black;
};

#pragma once

#include "core/FiguresTable.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QScrollArea;

// The panel beside the chart that shows the markers' and the visible range's
// figures (FiguresTable). Its text can be selected with the mouse, and Copy
// puts all of it on the clipboard as tab-separated lines. Hidden while it
// has nothing to show.
class FiguresPanel : public QFrame
{
    Q_OBJECT

public:
    explicit FiguresPanel(QWidget *parent = nullptr);

    void showTable(const FiguresTable &table);
    const FiguresTable &table() const { return m_table; }
    // What Copy puts on the clipboard.
    QString text() const { return figuresText(m_table); }
    void copy() const;

private:
    QLabel *m_figures = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_copy = nullptr;
    FiguresTable m_table;
};

/*
 * Turns a table of figures into an HTML table shown in a scrolling label, and copies the same
 * figures as plain text. showTable() is the one way in: it stores the table, rebuilds the HTML,
 * fits the width and shows or hides the panel. Copying reads the stored table and not the label,
 * so no markup reaches the clipboard.
 */
#include "ui/FiguresPanel.h"

#include "common/ErrorHandler.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kWidestPanel = 520;   // pixels; wider tables scroll

// The text is escaped, so a "<" in a label shows as itself. The attributes go in as they are and
// must be valid HTML written in the code. Both are filled in by one arg() call, so a "%1" within
// the text is not taken for a placeholder.
QString cell(const QString &text, const char *attributes = "")
{
    return QStringLiteral("<td %1>%2</td>").arg(QLatin1String(attributes), text.toHtmlEscaped());
}

QString html(const FiguresTable &table)
{
    QString rows;
    for (const FiguresSection &section : table) {
        // The title spans the label column and the value columns: three headings give 4. A section
        // without headings counts as having one value column, giving 2.
        const int columns = int(std::max<qsizetype>(1, section.columns.size())) + 1;
        // The title goes in last, so a percent sign in it cannot catch the column count.
        rows += QStringLiteral("<tr><th colspan=\"%1\" align=\"left\" style=\"padding-top:6px\">%2</th></tr>")
                    .arg(columns)
                    .arg(section.title.toHtmlEscaped());
        if (!section.columns.isEmpty()) {
            // The empty cell stands over the row labels and moves the headings above their values.
            rows += QStringLiteral("<tr>") + cell(QString());
            for (const QString &heading : section.columns)
                rows += cell(heading, "style=\"font-style:italic\"");
            rows += QStringLiteral("</tr>");
        }
        for (const FiguresRow &row : section.rows) {
            rows += QStringLiteral("<tr>") + cell(row.label);
            for (const QString &value : row.values)
                rows += cell(value, "align=\"right\"");
            rows += QStringLiteral("</tr>");
        }
    }
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">") + rows + QStringLiteral("</table>");
}

} // namespace

FiguresPanel::FiguresPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FiguresPanel"));
    setFrameShape(QFrame::StyledPanel);
    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("lblFigures"));
    m_figures->setTextFormat(Qt::RichText);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_figures->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll = new QScrollArea(this);
    auto *scroll = m_scroll;
    scroll->setWidget(m_figures);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    m_copy = new QPushButton(QStringLiteral("&Copy"), this);
    m_copy->setObjectName(QStringLiteral("btnCopyFigures"));
    m_copy->setToolTip(QStringLiteral("Copy the figures as text"));
    m_copy->setFocusPolicy(Qt::NoFocus);   // the chart's tab order stays as it is
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_copy, 0, Qt::AlignRight);
    connect(m_copy, &QPushButton::clicked, this, common::guard([this] { copy(); }));
    setVisible(false);
}

void FiguresPanel::showTable(const FiguresTable &table)
{
    // Skips the rebuild when neither content nor visibility would change, which also keeps the
    // text the operator has selected. isHidden() tells the panel's own state even while its window
    // is not shown yet, where isVisible() would be false.
    if (table == m_table && isHidden() == table.isEmpty())
        return;
    m_table = table;
    m_figures->setText(html(table));
    // As wide as the figures, up to a limit.
    const int wanted = m_figures->sizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is included so that it does not cover the figures: a wanted width of
    // 340 is used as it is, while 700 becomes 520 and scrolls sideways.
    m_scroll->setMinimumWidth(std::min(wanted, kWidestPanel));
    setVisible(!table.isEmpty());
}

void FiguresPanel::copy() const
{
    QApplication::clipboard()->setText(text());
}

/*
 * Wires five commands to the chart, the markers, the figures and the panel that shows the figures
 * table. Commands act on those objects, and the signals that come back from markers and figures
 * fill the panel and decide when clearing and copying are enabled. The same action objects go into
 * both tool bar and menu, so a state changed in one place shows in the other.
 */
#include "ui/ChartMeasuring.h"

#include "ui/ChartFigures.h"
#include "ui/ChartMarkers.h"
#include "ui/FiguresPanel.h"
#include "ui/RawDataChart.h"
#include "ui/TracereadIcons.h"

#include "common/ErrorHandler.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

ChartMeasuring::ChartMeasuring(RawDataChart &chart, QWidget *window) : QObject(window), m_chart(chart)
{
    m_markers = new ChartMarkers(chart);
    // Needs the markers object, so it is created after it.
    m_figures = new ChartFigures(chart, *m_markers);
    m_panel = new FiguresPanel(window);

    // The window becomes each action's parent and deletes it. Its shortcut works only once the
    // action is added to a widget, as addMenuEntries() does.
    const auto makeAction = [window](const char *name, const QString &caption, const QKeySequence &keys) {
        auto *action = new QAction(caption, window);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        return action;
    };
    m_markers1 = makeAction("Markers1", QStringLiteral("Markers"), QKeySequence(Qt::CTRL | Qt::Key_M));
    m_clearMarkers1 = makeAction("ClearMarkers1", QStringLiteral("Clear Markers"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    m_rangeStatistics1 = makeAction("RangeStatistics1", QStringLiteral("Visible Range Statistics"),
                                    QKeySequence(Qt::CTRL | Qt::Key_T));
    m_overlay1 = makeAction("Overlay1", QStringLiteral("Overlay"), QKeySequence());
    m_copyFigures1 = makeAction("CopyFigures1", QStringLiteral("Copy Figures"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    for (QAction *toggle : {m_markers1, m_rangeStatistics1, m_overlay1})
        toggle->setCheckable(true);
    m_markers1->setIcon(tracereadIcon(TracereadImage::Markers));
    // The shortcut text is written out by hand here, so it must change together with the key
    // sequence given to makeAction.
    m_markers1->setToolTip(QStringLiteral("Markers A and B [Shortcut key: Ctrl+M]"));
    m_rangeStatistics1->setIcon(tracereadIcon(TracereadImage::RangeStatistics));
    m_rangeStatistics1->setToolTip(QStringLiteral("Statistics of the visible range [Shortcut key: Ctrl+T]"));
    m_overlay1->setIcon(tracereadIcon(TracereadImage::Overlay));
    m_overlay1->setToolTip(QStringLiteral("Overlay the recordings"));
    m_clearMarkers1->setEnabled(false);
    m_copyFigures1->setEnabled(false);

    // toggled also fires when code checks the action, not just on a click. The figures are
    // refreshed after setOn() so that they work from the new marker state.
    connect(m_markers1, &QAction::toggled, this, [this](bool on) {
        common::guarded([&] {
            m_markers->setOn(on);
            m_figures->refresh();
        });
    });
    connect(m_clearMarkers1, &QAction::triggered, this, common::guard([this] { m_markers->clear(); }));
    connect(m_rangeStatistics1, &QAction::toggled, this,
            [this](bool on) { common::guarded([&] { m_figures->setVisibleRangeOn(on); }); });
    connect(m_overlay1, &QAction::toggled, this, [this](bool on) { common::guarded([&] { m_chart.setOverlay(on); }); });
    connect(m_copyFigures1, &QAction::triggered, this, common::guard([this] { m_panel->copy(); }));
    // One marker is enough: with only B set the command is enabled, and it goes off again when
    // neither is left.
    connect(m_markers, &ChartMarkers::changed, this,
            [this] { m_clearMarkers1->setEnabled(m_markers->a() || m_markers->b()); });
    connect(m_figures, &ChartFigures::tableChanged, this, [this](const FiguresTable &table) {
        m_panel->showTable(table);
        m_copyFigures1->setEnabled(!table.isEmpty());
    });
}

// Each insertion lands directly before `before`, so the array order is the order on the bar, with
// the separator last. With a null `before`, Qt appends at the end.
void ChartMeasuring::addToolButtons(QToolBar &toolBar, QAction *before) const
{
    const std::pair<const char *, QAction *> buttons[] = {
        {"btnMarkers", m_markers1}, {"btnRangeStatistics", m_rangeStatistics1}, {"btnOverlay", m_overlay1}};
    for (const auto &[name, action] : buttons) {
        auto *button = new QToolButton(&toolBar);
        button->setObjectName(QLatin1String(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        // A click leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        toolBar.insertWidget(before, button);
    }
    toolBar.insertSeparator(before)->setObjectName(QStringLiteral("ToolButtonSeparatorMeasure"));
}

void ChartMeasuring::addMenuEntries(QMenu &graph) const
{
    graph.addSeparator()->setObjectName(QStringLiteral("N4"));
    graph.addActions({m_markers1, m_clearMarkers1, m_rangeStatistics1, m_overlay1, m_copyFigures1});
}

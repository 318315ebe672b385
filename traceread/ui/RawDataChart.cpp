/*
 * Shows a signal against time and turns mouse and wheel input into changes of the view, while the
 * keys it knows are only passed on as signals. New points and view changes reach m_model first;
 * redraw() then fits the automatic ends, copies ranges and title to QCustomPlot and queues a
 * replot. Mouse distances are measured on the plot axes, so these must hold the model's ranges
 * before the next move is handled. The plottables keep pointers into m_series, m_summary or
 * m_overlay, so a replaced overlay must be followed by showCurves() before anything is drawn.
 */
#include "ui/RawDataChart.h"

#include "ui/DateTimeAxisTicker.h"
#include "ui/ElapsedAxisTicker.h"
#include "ui/FocusBorder.h"
#include "ui/PaperFigures.h"
#include "ui/RawSeriesPlottable.h"

#include "common/ErrorHandler.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kGridColor(0, 64, 0);
const QColor kSeriesColor(0, 255, 0);
const QColor kZoomPenColor(255, 0, 128);
constexpr int kWheelStepAngle = 120;
// The overlay's curves, in turn; the first as the single series.
const QColor kCurveColours[] = {kSeriesColor,        QColor(0, 230, 255),   QColor(255, 80, 255),
                                QColor(255, 170, 0), QColor(120, 150, 255), QColor(255, 255, 120),
                                QColor(255, 90, 90), QColor(200, 200, 200)};

// Significant digits that keep neighbouring signal labels apart, also deep
// in a zoom (about ten ticks across the range); never fewer than the usual six.
int signalLabelPrecision(const AxisRange &range)
{
    const double magnitude = std::max(std::abs(range.minimum), std::abs(range.maximum));
    const double step = range.size() / 10.0;
    // Written as negated comparisons so that NaN also ends up here, along with an empty or
    // reversed range, before the division and the logarithm.
    if (!(magnitude > 0.0) || !(step > 0.0))
        return 6;
    // For 100000 to 100001 the step is 0.1 and the ratio about 1000010; its logarithm rounds up to
    // 7, and one more gives 8 digits. 17 digits are enough to tell any two doubles apart.
    return std::clamp(int(std::ceil(std::log10(magnitude / step))) + 1, 6, 17);
}

} // namespace

RawDataChart::RawDataChart(QWidget *parent) : QCustomPlot(parent)
{
    setObjectName(QStringLiteral("RawDataChart"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setUpAppearance();
    applyRanges();
}

RawDataChart::~RawDataChart() = default;

void RawDataChart::setUpAppearance()
{
    setBackground(Qt::black);
    setLocale(QLocale());   // signal labels with the user's decimal separator
    legend->setVisible(false);
    axisRect()->setBackground(Qt::NoBrush);

    // The new row pushes the plot area down to row 1, which is why the paper figures are later
    // added at row 1, column 1.
    plotLayout()->insertRow(0);
    QFont titleFont = font();
    titleFont.setBold(true);
    m_title = new QCPTextElement(this, QString(), titleFont);
    plotLayout()->addElement(0, 0, m_title);
    plotLayout()->setRowSpacing(0);

    const QPen gridPen(kGridColor, 0, Qt::SolidLine);
    for (Axis axis : kAllAxes) {
        QCPAxis *a = plotAxis(axis);
        a->setBasePen(Qt::NoPen);
        a->grid()->setPen(gridPen);
        a->grid()->setZeroLinePen(gridPen);
        a->grid()->setSubGridVisible(false);
        a->setTickLength(2, 4);
        a->setSubTickLength(0, 2);
        if (isHorizontal(axis))
            a->setTicker(QSharedPointer<DateTimeAxisTicker>::create(a));
    }
    xAxis->setLabel(QStringLiteral("Time"));
    xAxis2->setLabel(QStringLiteral("Time"));
    yAxis->setLabel(QStringLiteral("Signal"));
    xAxis->setVisible(true);
    yAxis->setVisible(true);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);

    m_plottable = new RawSeriesPlottable(xAxis, yAxis);
    m_plottable->setName(QStringLiteral("Instrument 1"));
    m_plottable->setPen(QPen(kSeriesColor, 0));
    // The plottable gets the addresses of two members that are assigned in place, so new points
    // need no second call.
    m_plottable->setData(&m_series, &m_summary);
    m_plottable->removeFromLegend();   // the legend names the overlay's recordings

    legend->setBrush(QColor(0, 0, 0, 200));
    legend->setBorderPen(QPen(kGridColor.lighter(250), 0));
    legend->setTextColor(Qt::white);
    legend->setIconSize(24, 8);
    // Inset 0 is the legend, which QCustomPlot puts into the axis rect's inset layout itself.
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

    // The back wall: an unfilled frame round the plot area.
    m_backWall = new QCPItemRect(this);
    m_backWall->setLayer(QStringLiteral("axes"));
    // The frame lies exactly on the edge of the plot area, where clipping could cut into its line.
    // The ratio coordinates 0,0 and 1,1 keep it there through any resize.
    m_backWall->setClipToAxisRect(false);
    m_backWall->setSelectable(false);
    m_backWall->topLeft->setType(QCPItemPosition::ptAxisRectRatio);
    m_backWall->topLeft->setCoords(0, 0);
    m_backWall->bottomRight->setType(QCPItemPosition::ptAxisRectRatio);
    m_backWall->bottomRight->setCoords(1, 1);
    m_backWall->setBrush(Qt::NoBrush);

    // A buffered layer has a paint buffer of its own, so the zoom rectangle can be redrawn during
    // a drag without drawing the curves again.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmBuffered);

    m_zoomRectangle = new QCPItemRect(this);
    m_zoomRectangle->setLayer(QStringLiteral("overlay"));
    m_zoomRectangle->setClipToAxisRect(false);
    m_zoomRectangle->setSelectable(false);
    m_zoomRectangle->topLeft->setType(QCPItemPosition::ptAbsolute);
    m_zoomRectangle->bottomRight->setType(QCPItemPosition::ptAbsolute);
    m_zoomRectangle->setPen(QPen(kZoomPenColor, 0));
    m_zoomRectangle->setBrush(Qt::NoBrush);
    m_zoomRectangle->setVisible(false);

    m_focusBorder = new FocusBorder(this);
    // Created hidden; setPaperLook() puts it into the layout when there are figures to show and
    // takes it out again.
    m_paperFigures = new PaperFigures(this);
    m_paperFigures->setVisible(false);

    // Has to come after the title, the back wall and the axis pens are set up, because setting a
    // colour reads the present pen or brush and changes only its colour.
    for (ForegroundSetting setting : kForegroundSettings)
        setForegroundColour(setting, Qt::white);
    applyTitle();
}

QCPAxis *RawDataChart::plotAxis(Axis axis) const
{
    switch (axis) {
    case Axis::Left: return yAxis;
    case Axis::Bottom: return xAxis;
    case Axis::Right: return yAxis2;
    case Axis::Top: return xAxis2;
    }
    // A value that matches no case gets the left axis, so callers can use the result without a
    // null check.
    return yAxis;
}

// Uses the figures table and the title colour as they are now, so set both before calling this. It
// queues no replot of its own.
void RawDataChart::setPaperLook(bool paper)
{
    setBackground(paper ? QBrush(Qt::NoBrush) : QBrush(Qt::black));
    axisRect()->setBackground(paper ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    // Only the border's visibility changes here; m_focusBorderVisible keeps the wish, so leaving
    // the paper look brings the border back if it was on.
    m_focusBorder->setVisible(m_focusBorderVisible && !paper);
    const bool figures = paper && !m_paperFigures->table().isEmpty();
    if (figures && !m_paperFigures->layout()) {
        // Beside the plot area, only as wide as its text.
        plotLayout()->addElement(1, 1, m_paperFigures);
        // Against the plot area's default factor of 1 this column gets about a thousandth of the
        // spare width, so it stays near its minimum size.
        plotLayout()->setColumnStretchFactor(1, 0.001);
    } else if (!figures && m_paperFigures->layout()) {
        // take() removes the element from the layout without deleting it, so it can be added again
        // later. simplify() then drops the column left empty, which would otherwise still cost
        // spacing.
        plotLayout()->take(m_paperFigures);
        plotLayout()->simplify();
    }
    m_paperFigures->setTextColour(m_title->textColor());
    m_paperFigures->setVisible(figures);
}

void RawDataChart::setPaperFigures(const FiguresTable &table)
{
    // Stores the table only; whether the figures get a place beside the plot is decided at the
    // next setPaperLook().
    m_paperFigures->setTable(table);
}

void RawDataChart::setForegroundColour(ForegroundSetting setting, const QColor &colour)
{
    // Pens and brushes keep their style: a hidden line or an unfilled wall
    // takes the colour and still shows nothing.
    auto recolour = [&colour](auto thing) {
        thing.setColor(colour);
        return thing;
    };
    switch (setting) {
    case ForegroundSetting::BackWallBrush: m_backWall->setBrush(recolour(m_backWall->brush())); break;
    case ForegroundSetting::BackWallPen: m_backWall->setPen(recolour(m_backWall->pen())); break;
    case ForegroundSetting::Title: m_title->setTextColor(colour); break;
    case ForegroundSetting::BottomAxisLine: xAxis->setBasePen(recolour(xAxis->basePen())); break;
    case ForegroundSetting::BottomAxisLabels: xAxis->setTickLabelColor(colour); break;
    case ForegroundSetting::BottomAxisMinorTicks: xAxis->setSubTickPen(recolour(xAxis->subTickPen())); break;
    case ForegroundSetting::BottomAxisTicks: xAxis->setTickPen(recolour(xAxis->tickPen())); break;
    case ForegroundSetting::BottomAxisTicksInner: m_bottomTicksInner = colour; break;
    case ForegroundSetting::BottomAxisTitle: xAxis->setLabelColor(colour); break;
    case ForegroundSetting::LeftAxisLine: yAxis->setBasePen(recolour(yAxis->basePen())); break;
    case ForegroundSetting::LeftAxisLabels: yAxis->setTickLabelColor(colour); break;
    case ForegroundSetting::LeftAxisMinorTicks: yAxis->setSubTickPen(recolour(yAxis->subTickPen())); break;
    case ForegroundSetting::LeftAxisTicks: yAxis->setTickPen(recolour(yAxis->tickPen())); break;
    case ForegroundSetting::LeftAxisTicksInner: m_leftTicksInner = colour; break;
    case ForegroundSetting::LeftAxisTitle: yAxis->setLabelColor(colour); break;
    }
    // Queued replots are merged, so setting the whole set of colours in a row draws the chart
    // once.
    replot(rpQueuedReplot);
}

// Reads the drawing objects themselves, so there is no second copy to keep in step; only the two
// inner tick colours live in members.
QColor RawDataChart::foregroundColour(ForegroundSetting setting) const
{
    switch (setting) {
    case ForegroundSetting::BackWallBrush: return m_backWall->brush().color();
    case ForegroundSetting::BackWallPen: return m_backWall->pen().color();
    case ForegroundSetting::Title: return m_title->textColor();
    case ForegroundSetting::BottomAxisLine: return xAxis->basePen().color();
    case ForegroundSetting::BottomAxisLabels: return xAxis->tickLabelColor();
    case ForegroundSetting::BottomAxisMinorTicks: return xAxis->subTickPen().color();
    case ForegroundSetting::BottomAxisTicks: return xAxis->tickPen().color();
    case ForegroundSetting::BottomAxisTicksInner: return m_bottomTicksInner;
    case ForegroundSetting::BottomAxisTitle: return xAxis->labelColor();
    case ForegroundSetting::LeftAxisLine: return yAxis->basePen().color();
    case ForegroundSetting::LeftAxisLabels: return yAxis->tickLabelColor();
    case ForegroundSetting::LeftAxisMinorTicks: return yAxis->subTickPen().color();
    case ForegroundSetting::LeftAxisTicks: return yAxis->tickPen().color();
    case ForegroundSetting::LeftAxisTicksInner: return m_leftTicksInner;
    case ForegroundSetting::LeftAxisTitle: return yAxis->labelColor();
    }
    return {};
}

void RawDataChart::setSeries(RawSeries series)
{
    m_series = std::move(series);
    seriesReplaced();
}

void RawDataChart::seriesReplaced()
{
    // Comes first, since without an overlay dataExtents() below reads this summary. With an
    // overlay, the assignment replaces the recordings the old plottables point to, so showCurves()
    // must follow before the next replot.
    m_summary = PointSummary(m_series);
    if (m_overlay) {
        *m_overlay = RecordingOverlay(m_series);
        showCurves();
    }
    // Indexes, markers and figures kept for the old points are made anew.
    ++m_curvesVersion;
    m_model.setDataExtents(dataExtents());
    redraw();
}

void RawDataChart::appendPoints(const double *times, const double *signalValues, std::size_t count)
{
    if (count == 0)
        return;
    // Taken before the points go in: followNewest() needs the old newest time as well as the new
    // one to know how far to move.
    const std::optional<DataExtents> before = dataExtents();
    m_series.times.insert(m_series.times.end(), times, times + count);
    m_series.signalValues.insert(m_series.signalValues.end(), signalValues, signalValues + count);
    m_summary.append(m_series);
    if (m_overlay) {
        const std::size_t recordings = m_overlay->recordings().size();
        m_overlay->append(m_series);
        // A new recording needs a plottable and a legend entry of its own. When the number stays
        // the same, the points went into curves already shown, and the version stays as it is.
        if (m_overlay->recordings().size() != recordings) {
            showCurves();
            ++m_curvesVersion;
        }
    }
    const std::optional<DataExtents> after = dataExtents();
    // The first points of an empty chart have no earlier time to follow, so they only set the
    // extents.
    if (before && after)
        m_model.followNewest(before->timeMaximum, after->timeMaximum);
    m_model.setDataExtents(after);
    redraw();
}

void RawDataChart::dropLastPoints(std::size_t count)
{
    if (count == 0 || m_series.empty())
        return;
    // The min() keeps the unsigned subtraction from wrapping: of 10 points, a count of 3 keeps 7
    // and a count of 25 keeps none.
    const std::size_t kept = m_series.size() - std::min(count, m_series.size());
    m_series.times.resize(kept);
    m_series.signalValues.resize(kept);
    seriesReplaced();
}

std::optional<PixelMapping> RawDataChart::pixelMapping() const
{
    return m_plottable->pixelMapping();
}

std::optional<PixelMapping> RawDataChart::pixelMapping(const Curve &curve) const
{
    std::optional<PixelMapping> mapping = m_plottable->pixelMapping();
    // A curve's points keep their own times while the axis shows elapsed time, so the origin is
    // moved into the curve's times. With an offset of 1000 an origin of 0 becomes 1000, and a
    // point at 1030 lies 30 to the right of it.
    if (mapping)
        mapping->xOrigin += curve.timeOffset;
    return mapping;
}

std::vector<RawDataChart::Curve> RawDataChart::curves() const
{
    if (!m_overlay)
        return {Curve{&m_series, &m_summary, 0.0, m_plottable->name(), m_plottable->pen().color()}};
    std::vector<Curve> all;
    const auto &recordings = m_overlay->recordings();
    // The pointers lead into m_overlay, so they last only as long as its recordings do. Colours
    // repeat after eight: the ninth recording, k = 8, is lime again.
    for (std::size_t k = 0; k < recordings.size(); ++k)
        all.push_back({&recordings[k].series, &recordings[k].summary, recordings[k].start, recordings[k].name,
                       kCurveColours[k % std::size(kCurveColours)]});
    return all;
}

std::optional<DataExtents> RawDataChart::dataExtents() const
{
    // The overlay's extents are in elapsed time and the summary's in the series' own times, so
    // they must match the tickers that showCurves() sets.
    return m_overlay ? m_overlay->extents() : m_summary.extents();
}

void RawDataChart::setOverlay(bool on)
{
    // Setting the same state again must not throw away the user's zoom, which the rest of this
    // method does.
    if (on == overlay())
        return;
    if (on)
        m_overlay = std::make_unique<RecordingOverlay>(m_series);
    else
        m_overlay.reset();
    // When the overlay has just been turned off, the old plottables point to recordings that no
    // longer exist, so they are removed before anything can draw them.
    showCurves();
    ++m_curvesVersion;
    // Times of another kind: the whole of the data again, as Undo shows it.
    m_model.undoCommand();
    // Undo makes left and bottom automatic, but the top axis shows time too and would otherwise
    // keep a range from the other kind of time.
    m_model.setAutomatic(Axis::Top, true);
    m_model.setDataExtents(dataExtents());
    redraw();
}

void RawDataChart::showCurves()
{
    // removePlottable() deletes the plottable and its legend entry, so the list of pointers is
    // emptied right after.
    for (RawSeriesPlottable *plottable : m_overlayPlottables)
        removePlottable(plottable);
    m_overlayPlottables.clear();
    m_plottable->setVisible(!m_overlay);
    legend->setVisible(m_overlay && !m_overlay->recordings().empty());
    for (QCPAxis *axis : {xAxis, xAxis2}) {
        if (m_overlay)
            axis->setTicker(QSharedPointer<ElapsedAxisTicker>::create(axis));
        else
            axis->setTicker(QSharedPointer<DateTimeAxisTicker>::create(axis));
    }
    const QString timeTitle = m_overlay ? QStringLiteral("Elapsed time") : QStringLiteral("Time");
    xAxis->setLabel(timeTitle);
    xAxis2->setLabel(timeTitle);
    if (!m_overlay)
        return;
    for (const Curve &curve : curves()) {
        // The constructor registers the plottable with this chart, which owns it from then on and
        // adds it to the legend; the list here only remembers which ones to remove.
        auto *plottable = new RawSeriesPlottable(xAxis, yAxis);
        plottable->setName(curve.name);
        plottable->setPen(QPen(curve.colour, 0));
        plottable->setData(curve.series, curve.summary);
        plottable->setTimeOffset(curve.timeOffset);
        m_overlayPlottables.push_back(plottable);
    }
}

void RawDataChart::clearSeries()
{
    m_series = RawSeries{};
    // The title is emptied before seriesReplaced(), whose redraw() then shows both changes
    // together.
    m_model.clearTitle();
    seriesReplaced();
}

void RawDataChart::undoZoom()
{
    m_model.undoZoom();
    redraw();
}

void RawDataChart::undoCommand()
{
    m_model.undoCommand();
    redraw();
}

void RawDataChart::zoomByPercent(double percent)
{
    // The callback lets the model show ranges while the zoom is still under way; redraw()
    // afterwards lays out and shows the final state.
    m_model.zoomByPercent(percent, [this] { replotNow(); });
    redraw();
}

void RawDataChart::scrollAxes(double horizontal, double vertical, bool checkLimits)
{
    m_model.scroll(horizontal, vertical, checkLimits);
    redraw();
}

void RawDataChart::prepareForLoad()
{
    // Buffered drawing, fast axis arithmetic and one point per pixel column
    // are how this chart always draws.
}

void RawDataChart::setTitleLines(const QStringList &lines)
{
    m_model.setTitleLines(lines);
    redraw();
}

void RawDataChart::setFocusBorderVisible(bool visible)
{
    m_focusBorderVisible = visible;
    m_focusBorder->setVisible(visible);
    replot(rpQueuedReplot);
}

void RawDataChart::redraw()
{
    // Must run before applyRanges(), which would otherwise copy automatic ends not yet fitted to
    // the data. The ranges are on the axes when this method returns, though the drawing waits for
    // the event loop.
    m_model.layOut();
    applyRanges();
    applyTitle();
    replot(rpQueuedReplot);
}

void RawDataChart::replotNow()
{
    // Leaves out layOut() and draws at once: the ranges are shown just as the model has them when
    // it calls back, and a queued replot would show only the last of them.
    applyRanges();
    replot(rpImmediateRefresh);
}

void RawDataChart::applyRanges()
{
    for (Axis axis : kAllAxes) {
        const AxisRange range = m_model.range(axis);   // always one the axis can show
        plotAxis(axis)->setRange(range.minimum, range.maximum);
        // Only the signal axes need this, as the time axes have tickers of their own that write
        // the labels.
        if (!isHorizontal(axis))
            plotAxis(axis)->setNumberPrecision(signalLabelPrecision(range));
    }
}

void RawDataChart::applyTitle()
{
    m_title->setText(m_model.titleLines().join(QLatin1Char('\n')));
}

void RawDataChart::resizeEvent(QResizeEvent *event)
{
    QCustomPlot::resizeEvent(event);
    common::guarded([this] { m_focusBorder->fitTo(size()); });
}

std::optional<Axis> RawDataChart::axisAt(const QPoint &pos) const
{
    // With a plot area from 60 to 559 across and 30 to 329 down, (20, 100) is Left, (200, 340) is
    // Bottom, and the corner (20, 340) belongs to neither.
    const QRect area = axisRect()->rect();
    if (pos.x() < area.left() && pos.y() >= area.top() && pos.y() <= area.bottom())
        return Axis::Left;
    if (pos.y() > area.bottom() && pos.x() >= area.left() && pos.x() <= area.right())
        return Axis::Bottom;
    return std::nullopt;
}

double RawDataChart::mouseTravel(Axis axis, const QPoint &from, const QPoint &to) const
{
    const QCPAxis *a = plotAxis(axis);
    // Start minus end makes the content follow the mouse. On a bottom axis of 0 to 100, a drag
    // from the pixel of 20 to that of 30 gives -10, and a range of -10 to 90 keeps the same value
    // under the cursor.
    if (isHorizontal(axis))
        return a->pixelToCoord(from.x()) - a->pixelToCoord(to.x());
    return a->pixelToCoord(from.y()) - a->pixelToCoord(to.y());
}

void RawDataChart::mousePressEvent(QMouseEvent *event)
{
    common::guarded([&] {
        event->accept();
        if (m_drag != Drag::None) {
            // A release that never came (the window lost the mouse to a box)
            // must not leave the chart stuck in a drag.
            const Qt::MouseButton dragButton = m_drag == Drag::Pan ? Qt::RightButton : Qt::LeftButton;
            // A different button pressed while the drag's own is still held leaves the drag
            // running. The new button is masked out because buttons() already includes it:
            // pressing the drag's own button again proves that its release was missed.
            if (event->buttons() & dragButton & ~event->button())
                return;
            m_zoomRectangle->setVisible(false);
            m_drag = Drag::None;
        }
        const QPoint pos = event->position().toPoint();
        m_dragStart = pos;
        m_dragLast = pos;
        const bool inPlot = axisRect()->rect().contains(pos);
        if (event->button() == Qt::LeftButton) {
            if (const std::optional<Axis> axis = axisAt(pos)) {
                m_drag = Drag::AxisScroll;
                m_dragAxis = *axis;
            } else if (inPlot) {
                m_drag = Drag::ZoomRectangle;
            }
        } else if (event->button() == Qt::RightButton && inPlot) {
            m_drag = Drag::Pan;
            // The scales are saved at the first real movement, so a plain right click leaves the
            // undo state alone.
            m_panMoved = false;
        }
    });
}

void RawDataChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click starts a drag like any other.
    mousePressEvent(event);
}

void RawDataChart::mouseMoveEvent(QMouseEvent *event)
{
    common::guarded([&] {
        event->accept();
        const QPoint pos = event->position().toPoint();
        switch (m_drag) {
        case Drag::None:
            if (axisAt(pos))
                setCursor(Qt::PointingHandCursor);
            else
                unsetCursor();
            return;
        case Drag::ZoomRectangle:
            // These are widget pixels, not axis values, so the rectangle needs no conversion and
            // only its own layer is replotted.
            m_zoomRectangle->topLeft->setCoords(m_dragStart);
            m_zoomRectangle->bottomRight->setCoords(pos);
            m_zoomRectangle->setVisible(true);
            m_zoomRectangle->layer()->replot();
            return;
        case Drag::Pan:
            if (pos == m_dragLast)
                return;
            if (!m_panMoved) {
                // Once per pan, before the first scroll, so that undo returns to the view from
                // before the whole drag and not to some step within it.
                m_model.saveScalesIfNotPending();
                m_panMoved = true;
            }
            // The plot axes keep the ranges on show until redraw() below, so each distance is
            // measured on an axis this move has not changed yet. The undrawn right and top axes
            // move along.
            for (Axis axis : kAllAxes)
                m_model.scrollAxis(axis, mouseTravel(axis, m_dragLast, pos), false);
            break;
        case Drag::AxisScroll:
            if (pos == m_dragLast)
                return;
            m_model.scrollAxis(m_dragAxis, mouseTravel(m_dragAxis, m_dragLast, pos), false);
            break;
        }
        // The next move is measured from here, because redraw() has already put this one into the
        // ranges. Measuring from the start of the drag would count earlier travel again.
        m_dragLast = pos;
        redraw();
    });
}

void RawDataChart::finishZoomRectangle(const QPoint &end)
{
    // Hidden before any of the returns below, so that a rectangle too small to use also
    // disappears.
    m_zoomRectangle->setVisible(false);
    m_zoomRectangle->layer()->replot();
    const QPoint travel = end - m_dragStart;
    // Both sides must exceed the limit, whichever way the drag went: 17 by 17 pixels counts, 200
    // by 16 does nothing.
    if (std::abs(travel.x()) <= kMinimumZoomPixels || std::abs(travel.y()) <= kMinimumZoomPixels)
        return;
    // Dragging to the left is the gesture for undo, and its size beyond the minimum does not
    // matter.
    if (travel.x() < 0) {
        undoZoom();
        return;
    }
    AxisRanges targets;
    for (Axis axis : kAllAxes) {
        const QCPAxis *a = plotAxis(axis);
        // Pixel y grows downwards, so the lower corner gives the minimum. With 0 to 100 over 300
        // pixels starting at y = 30, a drag from y = 90 down to 240 gives 30 to 80.
        targets[axisIndex(axis)] = isHorizontal(axis)
            ? AxisRange{a->pixelToCoord(m_dragStart.x()), a->pixelToCoord(end.x())}
            : AxisRange{a->pixelToCoord(end.y()), a->pixelToCoord(m_dragStart.y())};
    }
    m_model.setZoomedRanges(targets, [this] { replotNow(); });
    redraw();
}

void RawDataChart::mouseReleaseEvent(QMouseEvent *event)
{
    common::guarded([&] {
        event->accept();
        const QPoint pos = event->position().toPoint();
        const Drag drag = m_drag;
        const bool leftRelease = event->button() == Qt::LeftButton;
        // Only the button that began a drag can end it; releasing another leaves the drag running
        // and sends no clicked().
        if ((drag == Drag::ZoomRectangle || drag == Drag::AxisScroll) && !leftRelease)
            return;
        if (drag == Drag::Pan && event->button() != Qt::RightButton)
            return;
        // Cleared before the zoom is carried out, so that the chart is not left in a drag whatever
        // happens there.
        m_drag = Drag::None;
        if (drag == Drag::ZoomRectangle)
            finishZoomRectangle(pos);
        // Also sent when the release ends a zoom or an axis drag, after that work is done, but not
        // when the mouse was let go outside the chart.
        if (leftRelease && rect().contains(pos))
            emit clicked();
    });
}

void RawDataChart::wheelEvent(QWheelEvent *event)
{
    common::guarded([&] {
        // Without the focus the event is ignored, so a parent such as a scroll area can use the
        // wheel instead.
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        event->accept();
        // Fine wheels and touchpads send less than a full step at a time. Three turns of 50 add up
        // to 150, which gives one step and keeps 30; negative turns work alike, as division and
        // remainder both round towards zero.
        m_wheelRemainder += event->angleDelta().y();
        const int steps = m_wheelRemainder / kWheelStepAngle;
        m_wheelRemainder %= kWheelStepAngle;
        if (steps == 0)
            return;
        // A wheel turned towards the user (negative delta) moves the axes up.
        for (int i = 0; i < std::abs(steps); ++i)
            m_model.wheelStep(steps < 0);
        redraw();
    });
}

void RawDataChart::keyPressEvent(QKeyEvent *event)
{
    common::guarded([&] {
        switch (event->key()) {
        case Qt::Key_Space: emit undoKeyPressed(); break;
        case Qt::Key_Left: emit scrollKeyPressed(0); break;
        case Qt::Key_Down: emit scrollKeyPressed(1); break;
        case Qt::Key_Up: emit scrollKeyPressed(2); break;
        case Qt::Key_Right: emit scrollKeyPressed(3); break;
        case Qt::Key_Plus: emit zoomInKeyPressed(); break;
        case Qt::Key_Minus: emit zoomOutKeyPressed(); break;
        default:
            // Other keys go to the base class, which decides whether to accept them; the early
            // return keeps accept() below for the handled keys, so that no parent widget acts on
            // those too.
            QCustomPlot::keyPressEvent(event);
            return;
        }
        event->accept();
    });
}

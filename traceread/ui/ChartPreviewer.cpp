/*
 * Builds the preview dialog and keeps its controls, the printer and the page layout in step. A
 * change in a control goes straight into the caller's printer or layout, and showSettings() or
 * showPage() then reads the held values back into the controls and the page view. Printing takes
 * its geometry from the same layout, scaled to the resolution of the print device. The controls
 * have to be created and filled before their signals are connected.
 */
#include "ui/ChartPreviewer.h"

#include "common/core/AppError.h"
#include "common/ErrorHandler.h"
#include "core/PrintPageLayout.h"
#include "ui/PaperChart.h"
#include "ui/PrintPageView.h"
#include "ui/PrinterJob.h"
#include "ui/RawDataChart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Width over height, for example 1000 x 400 gives 2.5. The cast avoids integer division, and a
// chart without an area counts as 4:3 so that nothing divides by zero.
double chartAspectOf(const RawDataChart &chart)
{
    return chart.width() > 0 && chart.height() > 0 ? double(chart.width()) / chart.height() : 4.0 / 3.0;
}

// Size of the whole sheet in points (1/72 inch), printer margins included and orientation already
// applied: A4 is 595 x 842 upright and 842 x 595 in landscape.
QSizeF paperPoints(const QPrinter &printer)
{
    return printer.pageLayout().fullRectPoints().size();
}

// The hourglass while printing, also if printing fails.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack. A copy would restore in its destructor without having
    // set one and so pop a cursor that belongs to someone else.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

ChartPreviewer::ChartPreviewer(RawDataChart &chart, QPrinter &printer, PrintPageLayout &layout, QWidget *parent)
    : QDialog(parent), m_chart(chart), m_printer(printer), m_layout(layout)
{
    setObjectName(QStringLiteral("ChartPreviewer"));
    setWindowTitle(QStringLiteral("Raw Data Print Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The order matters: filling the printer list changes the combo box's current text, and if the
    // signals were already connected, choosePrinter() would switch the printer to the first name
    // in the list.
    createControls();
    fillPrinters();
    showSettings();
    connectControls();
    resize(960, 680);
}

ChartPreviewer::~ChartPreviewer() = default;

void ChartPreviewer::createControls()
{
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("cbPrinter"));
    m_printers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_setUp = new QPushButton(QStringLiteral("&Setup..."), this);
    m_setUp->setObjectName(QStringLiteral("btnSetup"));
    m_portrait = new QRadioButton(QStringLiteral("P&ortrait"), this);
    m_portrait->setObjectName(QStringLiteral("rbPortrait"));
    m_landscape = new QRadioButton(QStringLiteral("&Landscape"), this);
    m_landscape->setObjectName(QStringLiteral("rbLandscape"));

    auto margin = [this](const char *name) {
        auto *box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(name));
        // One margin alone can never take more than leaves the minimum chart size. The sum of two
        // opposite margins is not limited here.
        box->setRange(0.0, 100.0 - PrintPageLayout::kMinimumChartPercent);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" %"));
        // Without this each keystroke would count as a value: typing 12 would first apply 1, and
        // showSettings() would rewrite the box in the middle of the entry.
        box->setKeyboardTracking(false);
        return box;
    };
    m_marginLeft = margin("edtMarginLeft");
    m_marginTop = margin("edtMarginTop");
    m_marginRight = margin("edtMarginRight");
    m_marginBottom = margin("edtMarginBottom");
    m_resetMargins = new QPushButton(QStringLiteral("&Reset Margins"), this);
    m_resetMargins->setObjectName(QStringLiteral("btnResetMargins"));

    m_detail = new QSlider(Qt::Horizontal, this);
    m_detail->setObjectName(QStringLiteral("tbDetail"));
    m_detail->setRange(PrintPageLayout::kMinimumDetail, PrintPageLayout::kMaximumDetail);
    m_detail->setPageStep(10);
    m_detail->setToolTip(QStringLiteral("Level of detail (resolution) of the print"));
    m_proportional = new QCheckBox(QStringLiteral("Propor&tional"), this);
    m_proportional->setObjectName(QStringLiteral("cbxProportional"));

    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_print->setObjectName(QStringLiteral("btnPrint"));
    // No default button: Enter in a margin field commits the field and must
    // not print; Enter on a button presses that button only.
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));

    // The aspect is passed as a number taken now, while print() works it out again from the
    // chart's size at that moment.
    m_page = new PrintPageView(m_chart, m_layout, chartAspectOf(m_chart), this);

    auto *printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
    auto *printerLayout = new QVBoxLayout(printerGroup);
    printerLayout->addWidget(m_printers);
    printerLayout->addWidget(m_setUp);

    auto *orientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
    auto *orientationLayout = new QVBoxLayout(orientationGroup);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    auto *marginGroup = new QGroupBox(QStringLiteral("Margins (% of the page)"), this);
    auto *marginLayout = new QFormLayout(marginGroup);
    marginLayout->addRow(QStringLiteral("Left:"), m_marginLeft);
    marginLayout->addRow(QStringLiteral("Top:"), m_marginTop);
    marginLayout->addRow(QStringLiteral("Right:"), m_marginRight);
    marginLayout->addRow(QStringLiteral("Bottom:"), m_marginBottom);
    marginLayout->addRow(m_resetMargins);

    auto *chartGroup = new QGroupBox(QStringLiteral("Chart"), this);
    auto *chartLayout = new QVBoxLayout(chartGroup);
    auto *detailRow = new QHBoxLayout;
    detailRow->addWidget(new QLabel(QStringLiteral("Coarse"), this));
    detailRow->addWidget(m_detail);
    detailRow->addWidget(new QLabel(QStringLiteral("Fine"), this));
    chartLayout->addWidget(new QLabel(QStringLiteral("Detail:"), this));
    chartLayout->addLayout(detailRow);
    chartLayout->addWidget(m_proportional);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);

    auto *side = new QVBoxLayout;
    side->addWidget(printerGroup);
    side->addWidget(orientationGroup);
    side->addWidget(marginGroup);
    side->addWidget(chartGroup);
    side->addStretch();
    side->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(side);
    // The stretch factor gives the extra width to the page view when the dialog grows.
    layout->addWidget(m_page, 1);
}

void ChartPreviewer::connectControls()
{
    using common::guard;
    connect(m_printers, &QComboBox::currentTextChanged, this,
            [this](const QString &name) { common::guarded([&] { choosePrinter(name); }); });
    connect(m_setUp, &QPushButton::clicked, this, guard([this] { setUpPrinter(); }));
    // The two radio buttons exclude each other, so choosing Landscape also toggles Portrait. One
    // connection covers both directions and runs chooseOrientation() once per switch.
    connect(m_portrait, &QRadioButton::toggled, this, guard([this] { chooseOrientation(); }));
    const std::pair<QDoubleSpinBox *, PrintPageLayout::Side> margins[] = {
        {m_marginLeft, PrintPageLayout::Side::Left},
        {m_marginTop, PrintPageLayout::Side::Top},
        {m_marginRight, PrintPageLayout::Side::Right},
        {m_marginBottom, PrintPageLayout::Side::Bottom},
    };
    for (const auto &[box, side] : margins) {
        // The init capture gives each lambda its own copy of the side, which it still needs after
        // the loop has ended.
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, side = side](double percent) { common::guarded([&] { editMargin(side, percent); }); });
    }
    connect(m_resetMargins, &QPushButton::clicked, this, guard([this] { resetMargins(); }));
    // Detail does not alter the paper or the margins, so repainting the page is enough and the
    // other controls are left alone.
    connect(m_detail, &QSlider::valueChanged, this, [this](int detail) {
        m_layout.setDetail(detail);
        m_page->refresh();
    });
    connect(m_proportional, &QCheckBox::toggled, this, [this](bool on) {
        m_layout.setProportional(on);
        m_page->refresh();
    });
    // After a drag on the page, the layout's margins are copied into the four boxes.
    connect(m_page, &PrintPageView::marginsDragged, this, guard([this] { showSettings(); }));
    connect(m_print, &QPushButton::clicked, this, guard([this] { print(); }));
    // Closing undoes nothing, because each choice has already gone into the printer or the layout.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Picks the printer to show: the one already set if it is installed, else the system's default,
// else the first in the list. With "Lab" and "Office" installed and an unknown printer set, a
// default of "Office" wins; without a default it is "Lab".
void ChartPreviewer::fillPrinters()
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    QString current = m_printer.printerName();
    if (!names.contains(current))
        current = QPrinterInfo::defaultPrinterName();
    if (!names.contains(current) && !names.isEmpty())
        current = names.first();
    m_printers->addItems(names);
    m_printers->setCurrentText(current);
    // The printer is named again only when the choice differs, since naming another one may
    // replace its paper and orientation.
    if (!current.isEmpty() && m_printer.printerName() != current)
        m_printer.setPrinterName(current);
    // With no printer installed, choosing, setting up and printing are disabled, but margins,
    // detail and orientation can still be tried on the page.
    m_printers->setEnabled(!names.isEmpty());
    m_setUp->setEnabled(!names.isEmpty());
    m_print->setEnabled(!names.isEmpty());
}

void ChartPreviewer::choosePrinter(const QString &name)
{
    // Another printer may bring another paper and orientation.
    m_printer.setPrinterName(name);
    showSettings();
}

// The dialog's result is not needed: on acceptance it has changed m_printer itself, and after a
// cancel showSettings() just shows the same values again.
void ChartPreviewer::setUpPrinter()
{
    QPageSetupDialog dialog(&m_printer, this);
    dialog.exec();
    showSettings();
}

// Only the page is updated. Margins are percentages of the page, so their numbers stay valid when
// the sheet is turned.
void ChartPreviewer::chooseOrientation()
{
    m_printer.setPageOrientation(m_portrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
    showPage();
}

// Reads everything back instead of trusting the box, so the boxes show what the layout holds after
// the edit.
void ChartPreviewer::editMargin(PrintPageLayout::Side side, double percent)
{
    m_layout.setMargin(side, percent);
    showSettings();
}

void ChartPreviewer::resetMargins()
{
    m_layout.resetMargins();
    showSettings();
}

// Copies the printer's orientation and the layout's values into the controls, then updates the
// page. The boxes keep one decimal, so with signals on, a dragged margin of 12.34 would come back
// as 12.3 and overwrite the exact value.
void ChartPreviewer::showSettings()
{
    // Showing what is held must not feed back into it.
    const QList<QWidget *> controls{m_portrait, m_landscape, m_marginLeft, m_marginTop, m_marginRight,
                                    m_marginBottom, m_detail, m_proportional};
    for (QWidget *control : controls)
        control->blockSignals(true);
    const bool portrait = m_printer.pageLayout().orientation() == QPageLayout::Portrait;
    m_portrait->setChecked(portrait);
    // Checking one radio button unchecks the other. Unchecking the checked one is ignored by Qt,
    // so it is the call with true that makes the switch.
    m_landscape->setChecked(!portrait);
    const PrintPageLayout::Margins margins = m_layout.margins();
    m_marginLeft->setValue(margins.left);
    m_marginTop->setValue(margins.top);
    m_marginRight->setValue(margins.right);
    m_marginBottom->setValue(margins.bottom);
    m_detail->setValue(m_layout.detail());
    m_proportional->setChecked(m_layout.proportional());
    for (QWidget *control : controls)
        control->blockSignals(false);
    showPage();
}

void ChartPreviewer::showPage()
{
    m_page->setPageSize(paperPoints(m_printer));
}

// The cursor is changed and not popped, so whoever set the override still has to restore it.
void ChartPreviewer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The hourglass of the Print command ends once the preview shows.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
}

void ChartPreviewer::print()
{
    // Declared first, so it is destroyed last and the normal cursor returns on success and on each
    // throw alike.
    const WaitCursor hourglass;
    m_printer.setFullPage(true);   // the margins are the layout's, measured from the paper's edge
    m_printer.setDocName(m_chart.titleLines().value(0).trimmed().isEmpty() ? QStringLiteral("Raw Data")
                                                                             : m_chart.titleLines().value(0).trimmed());
    PrinterJob job(m_printer);
    QPrinter &device = job.device();
    const QString failed = QStringLiteral("The chart could not be printed on %1").arg(m_printer.printerName());
    QCPPainter painter;
    if (!painter.begin(&device))
        throw common::AppError(failed);
    painter.setMode(QCPPainter::pmVectorized);
    // Paper and resolution are read from the job's device, since that is what the painter draws
    // on.
    const QSizeF paper = paperPoints(device);
    const QRectF chart = m_layout.chartRect(paper, chartAspectOf(m_chart));
    // Device pixels per point. At 720 dpi and 72 points per inch this is 10, so a chart of 360 x
    // 270 points covers 3600 x 2700 device pixels and is passed on as 5 x 3.75 inches.
    const double devicePerPoint = device.resolution() / kPointsPerInch;
    const QRectF target(chart.topLeft() * devicePerPoint, chart.size() * devicePerPoint);
    drawChartOnPaper(m_chart, painter, target, chart.size() / kPointsPerInch, m_layout.detailScale());
    // A job can fail after it began: the printer's answer comes at the end.
    const QString problem = job.finish(painter.end());
    if (!problem.isEmpty())
        throw common::AppError(failed + QStringLiteral(": ") + problem);
    // Reached only when nothing was thrown, so after a failure the dialog stays open with its
    // settings.
    accept();
}

/*
 * Lets the user edit the chart's graph settings in a modal dialog. EditGraphSettings creates the
 * dialog over the chart's window, GraphSettings::fill loads it through the setters, and after OK
 * GraphSettings::write reads it back before the chart is redrawn. The controls hold the whole
 * state: getters and setters go straight to them. The toggled handlers are connected before fill
 * runs, so filling from the program checks and greys the same controls as a click would.
 */
#include "ui/TfrmRawDataGraphSettings.h"

#include "common/ErrorHandler.h"
#include "common/PosFloatEdit.h"
#include "ui/RawDataChart.h"
#include "ui/SpinEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kLimitDecimals = 2;

// Changes the weight on a copy of the label's own font, so family and size stay as they were. The
// parent owns the label; a layout merely places it.
QLabel *boldLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TfrmRawDataGraphSettings::TfrmRawDataGraphSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRawDataGraphSettings"));
    setWindowTitle(QStringLiteral("Graph Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Has to come before the connects, since the control pointers are null until then. No handler
    // needs to run for the start state: the boxes begin unchecked with everything enabled, which
    // is what the handlers would set.
    createControls();

    using common::guard;
    // Unlike clicked, toggled also fires on setChecked, but not when the box already has that
    // state.
    connect(m_automatic, &QCheckBox::toggled, this, guard([this] { cbxAutomaticYasClick(); }));
    connect(m_automaticMinimum, &QCheckBox::toggled, this, guard([this] { cbxMinimumAutoYasClick(); }));
    connect(m_automaticMaximum, &QCheckBox::toggled, this, guard([this] { cbxMaximumAutoYasClick(); }));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRawDataGraphSettings::createControls()
{
    m_title = new QLineEdit(QStringLiteral("  "), this);
    m_title->setObjectName(QStringLiteral("EbxGraphTitle"));

    m_automatic = new QCheckBox(QStringLiteral("Automatic"), this);
    m_automatic->setObjectName(QStringLiteral("cbxAutomaticYas"));
    m_automaticMinimum = new QCheckBox(QStringLiteral("Auto  Minimum"), this);
    m_automaticMinimum->setObjectName(QStringLiteral("cbxMinimumAutoYas"));
    m_automaticMaximum = new QCheckBox(QStringLiteral("Auto  Maximum"), this);
    m_automaticMaximum->setObjectName(QStringLiteral("cbxMaximumAutoYas"));
    auto limitEdit = [this](const char *name) {
        auto *edit = new common::PosFloatEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setDecimalPlaces(kLimitDecimals);
        edit->setTrimTrailingZeroes(false);
        edit->setBoundsEnabled(false);
        edit->setValue(0.0L);
        edit->setAlignment(Qt::AlignRight);
        return edit;
    };
    m_minimum = limitEdit("edtYMin");
    m_maximum = limitEdit("edtYMax");

    m_zoomSteps = new SpinEdit(this);
    m_zoomSteps->setObjectName(QStringLiteral("SpinEdit1"));
    // The range goes in before the value, because QSpinBox brings a value into the range in force.
    // SpinEdit reads typed text against the same limits.
    m_zoomSteps->setRange(GraphSettings::kMinimumZoomSteps, GraphSettings::kMaximumZoomSteps);
    m_zoomSteps->setSingleStep(1);
    m_zoomSteps->setValue(5);
    auto *stepsLabel = new QLabel(QStringLiteral("Zoom &Steps:"), this);
    stepsLabel->setObjectName(QStringLiteral("Label51"));
    stepsLabel->setBuddy(m_zoomSteps);
    m_checkLimits = new QCheckBox(QStringLiteral("Check &Limits"), this);
    m_checkLimits->setObjectName(QStringLiteral("cbxCheckLimits"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtn1"));
    // An auto-default button becomes the default one while it has the focus; with that switched
    // off, Enter stays with OK.
    m_cancel->setAutoDefault(false);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    // Title across the top; the scale on the left; steps and the flag on the
    // right; a line above the buttons at the bottom right.
    auto *scale = new QGridLayout;
    scale->addWidget(boldLabel(QStringLiteral("Y-as scale"), "lblYasScaletxt", this), 0, 0, 1, 2);
    scale->addWidget(m_automatic, 1, 0, 1, 2);
    scale->addWidget(m_automaticMinimum, 2, 0);
    scale->addWidget(m_minimum, 2, 1);
    scale->addWidget(m_automaticMaximum, 3, 0);
    scale->addWidget(m_maximum, 3, 1);

    auto *steps = new QHBoxLayout;
    steps->addWidget(stepsLabel);
    steps->addWidget(m_zoomSteps);
    auto *right = new QVBoxLayout;
    // Moves the right column down by the height of the scale heading, so that it starts beside the
    // first row below it. The heading must already be in cell 0,0, or itemAtPosition gives null.
    right->addSpacing(scale->itemAtPosition(0, 0)->widget()->sizeHint().height());
    right->addLayout(steps);
    right->addWidget(m_checkLimits);
    right->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addLayout(scale);
    middle->addSpacing(24);
    middle->addLayout(right);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(QStringLiteral("Graph Title"), "lblGraphTitletxt", this));
    layout->addWidget(m_title);
    layout->addSpacing(6);
    layout->addLayout(middle);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Without this chain Tab would follow the order of creation and visit both Auto boxes before
    // either limit edit.
    setTabOrder(m_title, m_automatic);
    setTabOrder(m_automatic, m_automaticMinimum);
    setTabOrder(m_automaticMinimum, m_minimum);
    setTabOrder(m_minimum, m_automaticMaximum);
    setTabOrder(m_automaticMaximum, m_maximum);
    setTabOrder(m_maximum, m_zoomSteps);
    setTabOrder(m_zoomSteps, m_checkLimits);
    setTabOrder(m_checkLimits, m_ok);
    setTabOrder(m_ok, m_cancel);
}

// setChecked sets off toggled on the Auto boxes, whose handlers then grey or free the limit edits.
// Turning Automatic on with just Auto Minimum checked, for example, checks Auto Maximum too and
// greys its edit; turning it off clears both boxes, so the earlier mix is not restored.
void TfrmRawDataGraphSettings::cbxAutomaticYasClick()
{
    const bool on = m_automatic->isChecked();
    m_automaticMinimum->setEnabled(!on);
    m_automaticMaximum->setEnabled(!on);
    m_automaticMinimum->setChecked(on);
    m_automaticMaximum->setChecked(on);
}

// The edit keeps its number while greyed, so minimum() still returns it.
void TfrmRawDataGraphSettings::cbxMinimumAutoYasClick()
{
    m_minimum->setEnabled(!m_automaticMinimum->isChecked());
}

void TfrmRawDataGraphSettings::cbxMaximumAutoYasClick()
{
    m_maximum->setEnabled(!m_automaticMaximum->isChecked());
}

QString TfrmRawDataGraphSettings::title() const { return m_title->text(); }
void TfrmRawDataGraphSettings::setTitle(const QString &title) { m_title->setText(title); }
bool TfrmRawDataGraphSettings::automatic() const { return m_automatic->isChecked(); }
// A change of state here overwrites both Auto boxes, so a caller that wants its own values in them
// sets those afterwards.
void TfrmRawDataGraphSettings::setAutomatic(bool on) { m_automatic->setChecked(on); }
bool TfrmRawDataGraphSettings::automaticMinimum() const { return m_automaticMinimum->isChecked(); }
void TfrmRawDataGraphSettings::setAutomaticMinimum(bool on) { m_automaticMinimum->setChecked(on); }
bool TfrmRawDataGraphSettings::automaticMaximum() const { return m_automaticMaximum->isChecked(); }
void TfrmRawDataGraphSettings::setAutomaticMaximum(bool on) { m_automaticMaximum->setChecked(on); }
double TfrmRawDataGraphSettings::minimum() const { return double(m_minimum->value()); }
void TfrmRawDataGraphSettings::setMinimum(double value) { m_minimum->setValue(value); }
double TfrmRawDataGraphSettings::maximum() const { return double(m_maximum->value()); }
void TfrmRawDataGraphSettings::setMaximum(double value) { m_maximum->setValue(value); }
// Taken from the text, because value() can lag behind the typing while keyboard tracking is off.
int TfrmRawDataGraphSettings::zoomSteps() const { return m_zoomSteps->typedValue(); }
void TfrmRawDataGraphSettings::setZoomSteps(int steps) { m_zoomSteps->setValue(steps); }
bool TfrmRawDataGraphSettings::checkLimits() const { return m_checkLimits->isChecked(); }
void TfrmRawDataGraphSettings::setCheckLimits(bool on) { m_checkLimits->setChecked(on); }

void EditGraphSettings(RawDataChart &chart, bool &checkLimits)
{
    // Over the main window; destroyed when this returns, also by an error.
    const auto dialog = std::make_unique<TfrmRawDataGraphSettings>(chart.window());
    GraphSettings::fill(*dialog, chart.model(), checkLimits);
    // Cancel, Escape and the close button end here, with nothing written and no redraw.
    if (dialog->exec() != QDialog::Accepted)
        return;
    try {
        GraphSettings::write(*dialog, chart.model(), checkLimits);
    } catch (...) {
        // Settings written before the failure may already be in the model, so the chart is redrawn
        // before the error goes on to the caller.
        chart.redraw();
        throw;
    }
    chart.redraw();
}

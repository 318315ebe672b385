/*
 * Builds the calculator's fixed-size window and recalculates whenever an input changes. The
 * constructor lays out three inputs and three outputs through addField, turns the outputs
 * read-only, sets the bounds and only then connects the signals. A change in one of the inputs
 * leads to edtDryGasFlowChange, which wraps the edits in an EditCalculatorFields and hands it to
 * recalculate. Both handlers run inside common::guard.
 */
#include "TfrmHgCl2Main.h"

#include "EditCalculatorFields.h"
#include "core/Recalculation.h"

#include "common/EmbeddedIcon.h"
#include "common/ErrorHandler.h"
#include "common/PosFloatEdit.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using common::PosFloatEdit;

// Outside any namespace: the resource initialiser is declared where it is used.
static QIcon dosimixIcon()
{
    // The drawing lives in a static library: make sure its resources are registered.
    Q_INIT_RESOURCE(dosimix);
    return common::embeddedIcon(QStringLiteral(":/dosimix/icons/dosimix"));
}

namespace {

const QColor kSkyBlue(166, 202, 240);
const QColor kAqua(0, 255, 255);

// Tahoma where it is installed, a plain sans-serif elsewhere.
QFont tahoma(int pixelSize, bool bold)
{
    QFont font;
    // Families are tried in this order; the style hint helps to choose when neither is installed.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Makes a centred bold line of text; the parent owns the label.
QLabel *heading(const QString &text, const QString &name, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(tahoma(pixelSize, true));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// With CustomizeWindowHint only the listed title bar parts are requested, which leaves out the
// maximise button of a window that cannot be resized.
TfrmHgCl2Main::TfrmHgCl2Main(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmHgCl2Main"));
    setWindowTitle(QStringLiteral("Dosimix"));
    setWindowIcon(dosimixIcon());
    setFont(tahoma(11, false));
    setFixedSize(394, 294);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(0);
    layout->addWidget(heading(QStringLiteral("HgCl2 Aspiration System"), QStringLiteral("lblTitle"), 16, this));
    layout->addSpacing(2);
    layout->addWidget(heading(QStringLiteral("Concentration Calculator"), QStringLiteral("lblSubTitle"), 13, this));
    layout->addSpacing(14);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const QString gasFlowUnit = QStringLiteral("L min-\u00B9 (20\u00B0C, 1 atm)");
    const QString concentrationUnit = QStringLiteral("\u00B5g m-\u00B3 (20\u00B0C, 1 atm)");
    // The last two arguments are the decimal places and the initial value.
    edtDryGasFlow = addField(grid, 0, QStringLiteral("edtDryGasFlow"), QStringLiteral("Dry Gas Flow"),
                             gasFlowUnit, 1, 10);
    edtLiqStdFlow = addField(grid, 1, QStringLiteral("edtLiqStdFlow"), QStringLiteral("Liq. Std Flow"),
                             QStringLiteral("ml min-\u00B9"), 2, 1);
    edtLiqStdHgConc = addField(grid, 2, QStringLiteral("edtLiqStdHgConc"),
                               QStringLiteral("Liq. Std. Hg Concentration"), QStringLiteral("ppb (m/v)"), 1, 100);
    // An empty row sets the outputs apart from the inputs.
    grid->setRowMinimumHeight(3, 10);
    // The outputs show the figures the formulas give for the initial inputs;
    // nothing is recalculated at start.
    edtHumidGasFlow = addField(grid, 4, QStringLiteral("edtHumidGasFlow"), QStringLiteral("Humidified Gas Flow"),
                               gasFlowUnit, 2, 11.34L);
    // 100 / 11.34, rounded. This and the other initial outputs have to be worked out again
    // whenever an initial input or a formula changes.
    edtHgConc = addField(grid, 5, QStringLiteral("edtHgConc"), QStringLiteral("Hg Concentration"),
                         concentrationUnit, 2, 8.82L);
    edtDryHgConc = addField(grid, 6, QStringLiteral("edtDryHgConc"), QStringLiteral("Dry Hg Concentration"),
                            concentrationUnit, 2, 10);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    makeOutput(edtHumidGasFlow, kSkyBlue);
    makeOutput(edtHgConc, kAqua);
    makeOutput(edtDryHgConc, kSkyBlue);

    // Only the two flows have bounds; the concentration takes 0 as well.
    edtDryGasFlow->setBoundsEnabled(true);
    edtDryGasFlow->setBoundLower(1);
    edtDryGasFlow->setBoundUpper(20);
    edtLiqStdFlow->setBoundsEnabled(true);
    // The suffix keeps 0.01 from being rounded to double first.
    edtLiqStdFlow->setBoundLower(0.01L);
    edtLiqStdFlow->setBoundUpper(5);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(75, 25);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(Button1);
    layout->addLayout(buttonRow);

    // The chain runs through the inputs to the button and leaves out the outputs.
    setTabOrder(edtDryGasFlow, edtLiqStdFlow);
    setTabOrder(edtLiqStdFlow, edtLiqStdHgConc);
    setTabOrder(edtLiqStdHgConc, Button1);

    // Connected only now: filling in the fields above must not recalculate.
    for (PosFloatEdit *input : {edtDryGasFlow, edtLiqStdFlow, edtLiqStdHgConc})
        connect(input, &PosFloatEdit::changed, this, common::guard([this] { edtDryGasFlowChange(); }));
    connect(Button1, &QPushButton::clicked, this, common::guard([this] { Button1Click(); }));

    // The window is not shown yet; Qt remembers the focus and applies it once the window is
    // active.
    edtDryGasFlow->setFocus();
    edtDryGasFlow->selectAll();
    // Subtracting the window's own centre, (196, 146), from that of the free screen area gives the
    // top left corner. There may be no screen, and then the position is left to the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Adds one row of caption, edit and unit and returns the edit. The widgets belong to the window;
// the grid only places them.
PosFloatEdit *TfrmHgCl2Main::addField(QGridLayout *grid, int row, const QString &name, const QString &caption,
                                      const QString &unit, int decimalPlaces, long double initialValue)
{
    auto *captionLabel = new QLabel(caption, this);
    // Drops the "edt" of the name: edtHgConc gets the labels lblHgConc and lblHgConcUnit. The
    // names passed in must therefore start with a three-letter prefix.
    captionLabel->setObjectName(QStringLiteral("lbl") + name.mid(3));
    captionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *edit = new PosFloatEdit(this);
    edit->setObjectName(name);
    edit->setFont(tahoma(13, true));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(86);
    edit->setDecimalPlaces(decimalPlaces);
    edit->setTrimTrailingZeroes(true);
    edit->setValue(initialValue);
    captionLabel->setBuddy(edit);

    auto *unitLabel = new QLabel(unit, this);
    unitLabel->setObjectName(QStringLiteral("lbl") + name.mid(3) + QStringLiteral("Unit"));

    grid->addWidget(captionLabel, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(unitLabel, row, 2);
    return edit;
}

// The colour set is the one for the read-only state, so the two calls belong together.
void TfrmHgCl2Main::makeOutput(PosFloatEdit *edit, const QColor &background)
{
    edit->setColorRO(background);
    edit->setReadOnly(true);
}

// Serves all three inputs, not just the dry gas flow. Writing the outputs does not lead back here,
// because only the inputs' signals are connected. An exception from a read or an overflow leaves
// through here to the guard around the connected call.
void TfrmHgCl2Main::edtDryGasFlowChange()
{
    // The order must match EditCalculatorFields::Edits. The object holds only pointers, so making
    // one for each change costs little.
    EditCalculatorFields fields({edtDryGasFlow, edtLiqStdFlow, edtLiqStdHgConc, edtHumidGasFlow, edtHgConc,
                                 edtDryHgConc});
    dosimix::recalculate(fields);
}

void TfrmHgCl2Main::Button1Click()
{
    // The main window: closing it ends the program.
    close();
}

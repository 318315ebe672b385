/*
 * Creates the equipment check boxes from the flag table and lays them out in a separate display
 * order. The boxes are stored by flag value, so the order of the table, the order on screen and
 * the order of allBoxes() are independent of each other. The constructor has to fill m_boxes
 * before its layout and tab order loops, which fetch the boxes through box().
 */
#include "ui/UseOptionsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rigsheet {

namespace {

// Top to bottom as the group shows them; the oxygen monitor comes last, just
// above its COM port.
constexpr UseFlag shownOrder[] = {
    UseFlag::Instrument1,       UseFlag::Instrument2,        UseFlag::ComputerBoards,
    UseFlag::Modbus,            UseFlag::OpcClient,          UseFlag::OpcServer,
    UseFlag::MBusVaporig,       UseFlag::MBusSwitchBox,      UseFlag::MBusConditioner,
    UseFlag::MBusECooler,       UseFlag::MBusProbe,          UseFlag::MBusDilutionGasMfc,
    UseFlag::MBusDilutedSampleMFM, UseFlag::MBusRotaryGasMeter, UseFlag::MBusVentCracker,
    UseFlag::MBusHeaterPressureRegulator, UseFlag::MBusLHA,  UseFlag::OxygenMonitor,
};
// Stops the build when a flag is added without a place in the list. It compares counts, so a flag
// listed twice in place of another still compiles; each flag must appear once.
static_assert(std::size(shownOrder) == useFlagCount);

} // namespace

UseOptionsGroup::UseOptionsGroup(QWidget *parent)
    : QGroupBox(QStringLiteral("Use"), parent)
    , m_cbLowVaporig(new QCheckBox(QStringLiteral("Low"), this))
    , m_label3(new QLabel(QStringLiteral("COM"), this))
    , m_cbO2Port(new QComboBox(this))
{
    setObjectName(QStringLiteral("gbAllowed"));
    m_cbLowVaporig->setObjectName(QStringLiteral("cbLowVaporig"));
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_cbO2Port->setObjectName(QStringLiteral("cbO2Port"));
    m_label3->setBuddy(m_cbO2Port);

    for (const UseFlagInfo &info : useFlagTable()) {
        auto *box = new QCheckBox(info.caption, this);
        box->setObjectName(info.checkBoxName);
        // Indexed by flag, not by position in the table; box() relies on this.
        m_boxes[static_cast<std::size_t>(info.flag)] = box;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(1);
    for (const UseFlag flag : shownOrder) {
        // This flag shares its row with the Low box; the others get a row each.
        if (flag != UseFlag::MBusVaporig) {
            layout->addWidget(box(flag));
            continue;
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(box(flag));
        row->addWidget(m_cbLowVaporig);
        row->addStretch(1);
        layout->addLayout(row);
    }
    auto *portRow = new QHBoxLayout;
    portRow->setContentsMargins(20, 6, 0, 0);
    portRow->setSpacing(8);
    portRow->addWidget(m_label3);
    portRow->addWidget(m_cbO2Port, 1);
    layout->addLayout(portRow);
    layout->addStretch(1);

    // Tab order follows the boxes as shown.
    QWidget *previous = nullptr;
    // Links each box to the one before it and slips the Low box in after its neighbour: OpcServer,
    // MBusVaporig, Low, MBusSwitchBox.
    for (const UseFlag flag : shownOrder) {
        QWidget *next = box(flag);
        if (previous)
            setTabOrder(previous, next);
        previous = next;
        if (flag == UseFlag::MBusVaporig) {
            setTabOrder(previous, m_cbLowVaporig);
            previous = m_cbLowVaporig;
        }
    }
    // Here previous is the last box shown, OxygenMonitor, so the port list ends the chain.
    setTabOrder(previous, m_cbO2Port);
}

QList<QCheckBox *> UseOptionsGroup::allBoxes() const
{
    // Follows the flag values, not the display order; the Low box comes last, at index 18.
    QList<QCheckBox *> boxes(m_boxes.begin(), m_boxes.end());
    boxes.append(m_cbLowVaporig);
    return boxes;
}

} // namespace rigsheet

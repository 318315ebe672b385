#pragma once

#include "core/UseFlag.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

namespace rigsheet {

// The "Use" group (gbAllowed): one check box per equipment option, the "Low"
// box beside "Modbus Vaporig", and the oxygen monitor's COM port below them.
// The boxes are plain settings; the window connects the three whose state
// follows a page.
class UseOptionsGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit UseOptionsGroup(QWidget *parent = nullptr);

    QCheckBox *box(UseFlag flag) const { return m_boxes[static_cast<std::size_t>(flag)]; }
    QCheckBox *lowBox() const { return m_cbLowVaporig; }
    // The 18 option boxes and the Low box.
    QList<QCheckBox *> allBoxes() const;

    QLabel *o2PortLabel() const { return m_label3; }
    QComboBox *o2PortList() const { return m_cbO2Port; }

private:
    std::array<QCheckBox *, useFlagCount> m_boxes{};
    QCheckBox *m_cbLowVaporig;
    QLabel *m_label3;
    QComboBox *m_cbO2Port;
};

} // namespace rigsheet

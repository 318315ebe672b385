#pragma once

#include "core/ChannelRange.h"

#include <QAbstractSpinBox>

namespace rigsheet {

// The channel count of an instrument page: a whole number from 1 to the
// configuration's size - 1 that changes only by the up and down buttons and
// the arrow keys; nothing can be typed or pasted. The text set from code is
// kept as it stands ("0" from a file without a channel count stays "0").
class ChannelSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit ChannelSpinEdit(QWidget *parent = nullptr);

    QString value() const;
    void setValue(const QString &text);

    const ChannelRange &range() const { return m_range; }
    // Sets the limits; the text is then limited as the configuration change
    // requires (ChannelRange::limited).
    void setRange(const ChannelRange &range);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    // The wheel must not change a count the operator did not mean to touch.
    void wheelEvent(QWheelEvent *event) override;

private:
    ChannelRange m_range;
};

} // namespace rigsheet

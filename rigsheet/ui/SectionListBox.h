#pragma once

#include "core/SwitchBoxDefinitions.h"

#include <QTreeWidget>

namespace rigsheet {

// A list of bold section headings, each opened or closed to show its lines.
// A click or Space on a heading opens or closes it; Space on a selected line,
// or a click on the line already selected, edits the line in place.
class SectionListBox : public QTreeWidget
{
    Q_OBJECT

public:
    explicit SectionListBox(QWidget *parent = nullptr);

    // Replaces the content: one closed heading per section.
    void setSections(const QList<SwitchBoxSection> &sections);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toggleHeading(QTreeWidgetItem *item);
};

} // namespace rigsheet

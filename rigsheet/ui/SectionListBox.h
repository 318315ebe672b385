#pragma once

#include "core/SwitchBoxDefinitions.h"

#include <QTreeView>

namespace rigsheet {

class SectionListModel;

// A list of bold section headings, each opened or closed to show its lines.
// A click or Space on a heading opens or closes it; Space on a selected line,
// or a click on the line already selected, edits the line in place.
class SectionListBox : public QTreeView
{
    Q_OBJECT

public:
    explicit SectionListBox(QWidget *parent = nullptr);

    // Replaces the content: one closed heading per section.
    void setDefinitions(SwitchBoxDefinitions definitions);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toggleHeading(const QModelIndex &heading);

    SectionListModel *m_model;
};

} // namespace rigsheet

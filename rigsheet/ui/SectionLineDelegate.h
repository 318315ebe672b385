#pragma once

#include <QStyledItemDelegate>

namespace rigsheet {

// Edits one line of the section list in place. Enter (not Ctrl+Enter), Up,
// Down, Tab, Backtab or leaving the editor ends the edit; the line keeps the
// text without trailing line breaks and tabs.
class SectionLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

} // namespace rigsheet

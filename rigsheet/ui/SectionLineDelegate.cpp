/*
 * Supplies a line edit for changing one row in place and decides which keys finish the edit.
 * setEditorData() copies the row's text in; setModelData() trims it and hands it to the model once
 * commitData is emitted, either by eventFilter() here or by the base class on Enter or loss of
 * focus.
 */
#include "ui/SectionLineDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace rigsheet {

QWidget *SectionLineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                           const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("ebSectionLine"));
    editor->setFrame(false);
    return editor;
}

void SectionLineDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = static_cast<QLineEdit *>(editor);
    lineEdit->setText(index.data(Qt::EditRole).toString());
    lineEdit->selectAll();
}

void SectionLineDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QString text = static_cast<QLineEdit *>(editor)->text();
    // Only the end is trimmed: "a\tb\t\r\n" becomes "a\tb".
    while (!text.isEmpty() && (text.back() == QLatin1Char('\r') || text.back() == QLatin1Char('\n')
                               || text.back() == QLatin1Char('\t')))
        text.chop(1);
    model->setData(index, text, Qt::EditRole);
}

bool SectionLineDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        // Only Enter without Ctrl ends the edit.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && keyEvent->modifiers().testFlag(Qt::ControlModifier))
            return true;
        // Tab and Backtab end the edit as well, and open no other line.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            auto *editor = qobject_cast<QWidget *>(object);
            // The commit has to come before the close, as the view gives up the editor on closing
            // and the typed text would go with it.
            emit commitData(editor);
            // NoHint keeps the view from moving on; the base class would ask for the next or
            // previous item on Tab and Backtab.
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace rigsheet

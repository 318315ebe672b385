#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace common::test {

// Answers file dialogs as an operator would while it lives: types the next
// name into each file dialog (none left, or an empty one: keeps the name
// offered) and presses Save, and answers every question about replacing a
// file. One timer per kind of dialog, as a timer is not entered again while
// its handler waits in a nested box.
class FileDialogOperator
{
public:
    FileDialogOperator(QStringList names, bool replace) : m_names(std::move(names)), m_replace(replace)
    {
        for (QTimer *timer : {&m_files, &m_questions}) {
            timer->setInterval(5);
            timer->start();
        }
        QObject::connect(&m_files, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            folders << dialog->directory().absolutePath();
            offered << dialog->selectedFiles().value(0);
            const QString name = m_names.isEmpty() ? QString() : m_names.takeFirst();
            if (!name.isEmpty())
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
            static_cast<QDialog *>(dialog)->accept();   // the Save button: asks before replacing
            if (dialog->isVisible())
                dialog->reject();
        });
        QObject::connect(&m_questions, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                questions << box->text();
                box->button(m_replace ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
    }

    QStringList folders;     // the folder each file dialog opened in
    QStringList offered;     // the file each file dialog offered
    QStringList questions;   // the questions about replacing a file

private:
    QStringList m_names;
    bool m_replace;
    QTimer m_files;
    QTimer m_questions;
};

} // namespace common::test

/*
 * Collects an export request in two steps, first the file and its format, then the choice between
 * the visible points and all of them. run() joins both and returns a request only when both were
 * accepted, so a caller never gets a half-filled one. The dialog class itself holds just the
 * second question.
 */
#include "ui/ExportDataDialog.h"

#include "common/FileToWriteChooser.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

ExportDataDialog::ExportDataDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportDataDialog"));
    setWindowTitle(QStringLiteral("Export Data"));
    m_visible = new QRadioButton(QStringLiteral("Points in the &visible time range"), this);
    m_visible->setObjectName(QStringLiteral("rbVisibleRange"));
    m_all = new QRadioButton(QStringLiteral("&All points"), this);
    m_all->setObjectName(QStringLiteral("rbAllPoints"));
    // Radio buttons with the same parent exclude each other, so one is checked from the start and
    // visibleRangeOnly() needs to read only this one.
    m_visible->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_visible);
    layout->addWidget(m_all);
    layout->addWidget(buttons);
    // Holds the dialog at its layout's size hint, so the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool ExportDataDialog::visibleRangeOnly() const
{
    return m_visible->isChecked();
}

std::optional<ExportDataRequest> ExportDataDialog::run(QWidget *parent)
{
    // Exports go to the Documents folder first, then where the last one went.
    static common::FileToWriteChooser chooser(
        QStringLiteral("Export Data As"),
        {{QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv")},
         {QStringLiteral("Raw Data files (*.rec)"), QStringLiteral("rec")}},
        QStandardPaths::DocumentsLocation, QStringLiteral("ExportDataFileDialog"));
    const std::optional<common::FileToWriteChooser::Choice> file = chooser.choose(parent, QStringLiteral("Raw Data.csv"));
    if (!file)
        return std::nullopt;
    ExportDataRequest request;
    request.path = file->path;
    // kind is compared with the position in the chooser's list above, where 1 is the rec entry;
    // reordering that list means changing this test too.
    request.format = file->kind == 1 ? ExportFormat::Rec : ExportFormat::Csv;

    ExportDataDialog which(parent);
    if (which.exec() != QDialog::Accepted)
        return std::nullopt;
    request.visibleRangeOnly = which.visibleRangeOnly();
    return request;
}

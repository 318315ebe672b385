#include "ui/SaveChartDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QSpinBox>
#include <QStandardPaths>

SaveChartDialog::SaveChartDialog(const QSize &size, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveChartDialog"));
    setWindowTitle(QStringLiteral("Chart Size"));
    auto side = [this](const char *name, int value) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(ChartPicture::kMinimumSide, ChartPicture::kMaximumSide);
        box->setSuffix(QStringLiteral(" pixels"));
        box->setValue(value);
        return box;
    };
    const QSize bounded = ChartPicture::boundedSize(size);
    m_width = side("edtWidth", bounded.width());
    m_height = side("edtHeight", bounded.height());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Width:"), m_width);
    layout->addRow(QStringLiteral("&Height:"), m_height);
    layout->addRow(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QSize SaveChartDialog::pictureSize() const
{
    return {m_width->value(), m_height->value()};
}

std::optional<ChartPictureRequest> SaveChartDialog::run(QWidget *parent, const QSize &chartSize)
{
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    std::optional<ChartPictureRequest> request = chooseFile(parent, QDir(folder).filePath(QStringLiteral("Raw Data.png")));
    if (!request)
        return std::nullopt;
    folder = QFileInfo(request->path).absolutePath();

    SaveChartDialog sizeDialog(chartSize, parent);
    if (sizeDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    request->size = sizeDialog.pictureSize();
    return request;
}

std::optional<ChartPictureRequest> SaveChartDialog::chooseFile(QWidget *parent, QString proposed)
{
    for (;;) {
        QFileDialog dialog(parent, QStringLiteral("Save Chart As"));
        dialog.setObjectName(QStringLiteral("SaveChartFileDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(ChartPicture::fileFilter().split(QStringLiteral(";;")));
        // The dialog adds the suffix before it asks whether to replace a file,
        // so the question names the file that will be written.
        const auto useFilter = [&dialog](const QString &filter) {
            const auto format = ChartPicture::formatOfFilter(filter).value_or(ChartPictureFormat::Png);
            dialog.setDefaultSuffix(ChartPicture::suffixOf(format));
        };
        connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
        const auto proposedFormat = ChartPicture::formatOfPath(proposed).value_or(ChartPictureFormat::Png);
        dialog.selectNameFilter(ChartPicture::filterOf(proposedFormat));
        useFilter(ChartPicture::filterOf(proposedFormat));
        dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;

        const QString chosen = dialog.selectedFiles().constFirst();
        ChartPictureRequest request;
        // A name ending in one of the three suffixes says the format; otherwise the filter does.
        request.format = ChartPicture::formatOfPath(chosen).value_or(
            ChartPicture::formatOfFilter(dialog.selectedNameFilter()).value_or(ChartPictureFormat::Png));
        request.path = ChartPicture::pathWithSuffix(chosen, request.format);
        // A name with another ending ("run.v2") gets the suffix only now, after
        // the dialog's question: a file of that name is asked about again.
        if (request.path == chosen || !QFileInfo::exists(request.path))
            return request;
        proposed = request.path;
    }
}

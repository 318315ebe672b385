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
    QString filter;
    const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Save Chart As"),
                                                        QDir(folder).filePath(QStringLiteral("Raw Data.png")),
                                                        ChartPicture::fileFilter(), &filter);
    if (chosen.isEmpty())
        return std::nullopt;
    ChartPictureRequest request;
    // A name ending in one of the three suffixes says the format; otherwise the filter does.
    if (const std::optional<ChartPictureFormat> byName = ChartPicture::formatOfPath(chosen)) {
        request.path = chosen;
        request.format = *byName;
    } else {
        request.format = ChartPicture::formatOfFilter(filter).value_or(ChartPictureFormat::Png);
        request.path = ChartPicture::pathWithSuffix(chosen, request.format);
    }
    folder = QFileInfo(request.path).absolutePath();

    SaveChartDialog sizeDialog(chartSize, parent);
    if (sizeDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    request.size = sizeDialog.pictureSize();
    return request;
}

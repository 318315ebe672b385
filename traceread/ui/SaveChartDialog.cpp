/*
 * Collects what is needed to save a chart picture: the file and format first, then the size. The
 * static run leads through both dialogs and hands back one request; an instance of the class is
 * only the second, the size dialog. The list of formats ties the steps together, since the file
 * chooser answers with a position in it.
 */
#include "ui/SaveChartDialog.h"

#include "common/FileToWriteChooser.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

// The formats the file dialog offers, in the order of its filters.
QList<ChartPictureFormat> offeredFormats()
{
    QList<ChartPictureFormat> formats;
    // A filter that maps to no format still takes a place, as PNG, so that positions here keep
    // matching those of the filters.
    for (const QString &filter : ChartPicture::fileFilter().split(QStringLiteral(";;")))
        formats << ChartPicture::formatOfFilter(filter).value_or(ChartPictureFormat::Png);
    return formats;
}

// Pictures go to the Pictures folder first, then where the last one went.
common::FileToWriteChooser &pictureFileChooser()
{
    // Built on the first call and kept until the program ends, so one chooser serves every save
    // and can remember the last folder.
    static common::FileToWriteChooser chooser = [] {
        QList<common::FileKind> kinds;
        for (const ChartPictureFormat format : offeredFormats())
            kinds.append({ChartPicture::filterOf(format), ChartPicture::suffixOf(format)});
        return common::FileToWriteChooser(QStringLiteral("Save Chart As"), kinds, QStandardPaths::PicturesLocation,
                                          QStringLiteral("SaveChartFileDialog"));
    }();
    return chooser;
}

} // namespace

SaveChartDialog::SaveChartDialog(const QSize &size, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveChartDialog"));
    setWindowTitle(QStringLiteral("Chart Size"));
    auto side = [this](const char *name, int value) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        // The range must come before the value: a new spin box ends at 99, so 800 set first would
        // be cut to 99.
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
    // Keeps the dialog at the size its contents ask for; the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QSize SaveChartDialog::pictureSize() const
{
    return {m_width->value(), m_height->value()};
}

std::optional<ChartPictureRequest> SaveChartDialog::run(QWidget *parent, const QSize &chartSize)
{
    const std::optional<common::FileToWriteChooser::Choice> file =
        pictureFileChooser().choose(parent, QStringLiteral("Raw Data.png"));
    if (!file)
        return std::nullopt;
    ChartPictureRequest request;
    request.path = file->path;
    // The kinds were added in the order of offeredFormats, so kind 1 is its second format; a
    // position outside the list gives PNG.
    request.format = offeredFormats().value(file->kind, ChartPictureFormat::Png);

    SaveChartDialog sizeDialog(chartSize, parent);
    // Cancelling here drops the file already chosen too, so a caller never gets a request without
    // a confirmed size.
    if (sizeDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    request.size = sizeDialog.pictureSize();
    return request;
}

#include "ui/ExportDataDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");
const QString kRecFilter = QStringLiteral("Raw Data files (*.rec)");

} // namespace

ExportDataDialog::ExportDataDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportDataDialog"));
    setWindowTitle(QStringLiteral("Export Data"));
    m_visible = new QRadioButton(QStringLiteral("Points in the &visible time range"), this);
    m_visible->setObjectName(QStringLiteral("rbVisibleRange"));
    m_all = new QRadioButton(QStringLiteral("&All points"), this);
    m_all->setObjectName(QStringLiteral("rbAllPoints"));
    m_visible->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_visible);
    layout->addWidget(m_all);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool ExportDataDialog::visibleRangeOnly() const
{
    return m_visible->isChecked();
}

std::optional<ExportDataRequest> ExportDataDialog::run(QWidget *parent, const QString &folder)
{
    static QString lastFolder = folder;
    QString filter;
    const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Export Data As"),
                                                        QDir(lastFolder).filePath(QStringLiteral("Raw Data.csv")),
                                                        kCsvFilter + QStringLiteral(";;") + kRecFilter, &filter);
    if (chosen.isEmpty())
        return std::nullopt;
    ExportDataRequest request;
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("rec")) {
        request.path = chosen;
        request.format = suffix == QLatin1String("csv") ? ExportFormat::Csv : ExportFormat::Rec;
    } else {
        request.format = filter == kRecFilter ? ExportFormat::Rec : ExportFormat::Csv;
        request.path = chosen + (request.format == ExportFormat::Rec ? QStringLiteral(".rec") : QStringLiteral(".csv"));
    }
    lastFolder = QFileInfo(request.path).absolutePath();

    ExportDataDialog which(parent);
    if (which.exec() != QDialog::Accepted)
        return std::nullopt;
    request.visibleRangeOnly = which.visibleRangeOnly();
    return request;
}

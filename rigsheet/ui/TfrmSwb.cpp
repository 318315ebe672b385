/*
 * Shows the switch-box definitions of one file in a section list, filled while the dialog is
 * constructed. The constructor builds the list and then runs FormCreate, which reads the file,
 * reports an error if there is one and hands the definitions over.
 */
#include "ui/TfrmSwb.h"

#include "common/ErrorHandler.h"
#include "core/SwitchBoxDefinitions.h"
#include "ui/SectionListBox.h"

#include <QVBoxLayout>

#include <utility>

namespace rigsheet {

TfrmSwb::TfrmSwb(QWidget *parent, const QString &path)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_sectionList(new SectionListBox(this))
{
    setObjectName(QStringLiteral("frmSwb"));
    setWindowTitle(QStringLiteral("swb"));
    m_sectionList->setObjectName(QStringLiteral("SectionListBox4"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sectionList);
    resize(360, 460);

    // Comes last because FormCreate needs m_sectionList; an empty path selects the default file.
    common::guarded([&] { FormCreate(path.isEmpty() ? SwitchBoxDefinitions::defaultPath() : path); });
}

void TfrmSwb::FormCreate(const QString &path)
{
    QString error;
    SwitchBoxDefinitions definitions = SwitchBoxDefinitions::read(path, &error);
    if (!error.isEmpty())
        common::reportError(error);
    // Also runs after a reported error, with whatever read() returned.
    m_sectionList->setDefinitions(std::move(definitions));
}

} // namespace rigsheet

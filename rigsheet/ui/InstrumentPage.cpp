/*
 * Lays out one page of instrument fields and converts between those widgets and an
 * InstrumentSettings. The lists have to be filled before setSettings(), which finds entries by
 * their text. That method starts neither cbTypeChange() nor cbConfigChange(), so the picture and
 * the channel limit follow only when those are called. holdAsRead() and setFixedFieldsEnabled()
 * feed one shared state: with m_holding and m_fixed both set, settings() returns held texts where
 * the widgets cannot express what was read.
 */
#include "ui/InstrumentPage.h"

#include "common/ErrorHandler.h"
#include "common/TextRule.h"
#include "core/ChannelRange.h"
#include "core/InstrumentTypePicture.h"
#include "ui/ChannelSpinEdit.h"
#include "ui/ComPortChoice.h"
#include "ui/InstrumentPictures.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace rigsheet {

namespace {

constexpr int fieldWidth = 190;
const char *const tagProperty = "tag";

QString named(const char *stem, int number)
{
    return QLatin1String(stem) + QString::number(number);
}

void fill(QComboBox *list, const QStringList &entries)
{
    list->clear();
    list->addItems(entries);
    // Adding entries to an empty combo box makes the first one current, so the selection has to be
    // taken away again afterwards.
    list->setCurrentIndex(-1);
}

// Selects the entry with exactly this text; none for "" or a text not listed.
void select(QComboBox *list, const QString &text)
{
    // findText() gives -1 for a text not listed, which clears the selection. MatchFixedString
    // alone ignores case: without the second flag "yes" would select "Yes".
    list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

} // namespace

InstrumentPage::InstrumentPage(int number, const InstrumentPictures &pictures, ConfigurationSize configurationSize,
                               QWidget *parent)
    : QWidget(parent)
    , m_number(number)
    , m_pictures(pictures)
    , m_configurationSize(std::move(configurationSize))
    , m_cbType(new QComboBox(this))
    , m_ebName(new QLineEdit(this))
    , m_cbPort(new QComboBox(this))
    , m_cbConfig(new QComboBox(this))
    , m_ebTimeout(new QLineEdit(QStringLiteral("1"), this))
    , m_cbDsr(new QComboBox(this))
    , m_ebChannels(new ChannelSpinEdit(this))
    , m_image(new QLabel(this))
{
    setObjectName(named("tshInstrument", number));
    m_cbType->setObjectName(named("cbType", number));
    m_ebName->setObjectName(named("ebName", number));
    m_cbPort->setObjectName(named("cbPort", number));
    m_cbConfig->setObjectName(named("cbConfig", number));
    m_ebTimeout->setObjectName(named("ebTimeout", number));
    m_cbDsr->setObjectName(named("cbDSR", number));
    m_ebChannels->setObjectName(named("ebChannels", number));
    m_image->setObjectName(named("Image", number));
    // The configuration list and the channel count tell their page by the tag.
    m_cbConfig->setProperty(tagProperty, number);
    m_ebChannels->setProperty(tagProperty, number);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(14);
    const std::pair<const char *, QWidget *> rows[] = {
        {"Type", m_cbType},        {"Name", m_ebName},           {"Com Port", m_cbPort},
        {"Configuration :", m_cbConfig}, {"Comms Timeout (s)", m_ebTimeout}, {"Use DSR", m_cbDsr},
        {"Channels", m_ebChannels},
    };
    int row = 0;
    for (const auto &[caption, field] : rows) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(field);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
        field->setFixedWidth(fieldWidth);
        ++row;
    }
    // Has to follow the loop, which gave this field the common width too.
    m_ebChannels->setFixedWidth(70);
    // After the loop, row is 7, the empty row below the last field. It takes all spare height, so
    // the fields stay together at the top.
    fields->setRowStretch(row, 1);

    // The picture sits in a sunken frame of exactly the pictures' size.
    m_image->setFixedSize(InstrumentPictures::pictureSize);
    m_image->setAlignment(Qt::AlignCenter);
    auto *frame = new QFrame(this);
    frame->setObjectName(named("pnlPicture", number));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(m_image);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(18);
    layout->addLayout(fields);
    layout->addWidget(frame, 0, Qt::AlignTop);

    // Only the operator's choices run the steps; selections set from code do not.
    connect(m_cbType, &QComboBox::activated, this, common::guard([this] { cbTypeChange(); }));
    connect(m_cbConfig, &QComboBox::activated, this, common::guard([this] { cbConfigChange(); }));
    // Time-out filter: the text holds digits only, however it arrives.
    common::TextRule::apply(m_ebTimeout, [](const QString &text) {
        // Comparing with '0' to '9' keeps out the digits of other scripts, which QChar::isDigit()
        // would accept. An empty text passes, as all_of() is true for no characters;
        // ebTimeoutExit() deals with that case.
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    });
    // The page watches the line edit's focus events through eventFilter(), which spares a subclass
    // of its own.
    m_ebTimeout->installEventFilter(this);
}

void InstrumentPage::setTypes(const QStringList &types)
{
    fill(m_cbType, types);
}

void InstrumentPage::setComPorts(const QStringList &ports)
{
    fill(m_cbPort, ports);
}

void InstrumentPage::setConfigurations(const QStringList &configurations)
{
    fill(m_cbConfig, configurations);
}

void InstrumentPage::setDsrChoices(const QStringList &choices)
{
    fill(m_cbDsr, choices);
}

void InstrumentPage::selectStartChoices()
{
    m_cbPort->setCurrentIndex(m_cbPort->count() > 0 ? 0 : -1);
    select(m_cbDsr, QStringLiteral("Yes"));
}

InstrumentSettings InstrumentPage::settings() const
{
    // The values are matched to the fields by position, and all seven are QStrings, so two of them
    // swapped would still compile.
    InstrumentSettings shown{m_cbType->currentText(),   m_ebName->text(),    ComPortChoice::chosen(m_cbPort),
                             m_ebChannels->value(),     m_ebTimeout->text(), m_cbConfig->currentText(),
                             m_cbDsr->currentText()};
    if (m_fixed && m_holding) {
        if (m_cbType->currentIndex() < 0)
            shown.type = m_heldType;
        if (holdsConfiguration())
            shown.configuration = m_heldConfiguration;
        // Unlike type and configuration, the held count replaces the shown one without a
        // condition: the spin edit has a text in any case, and it may have been limited since the
        // file was read.
        shown.channels = m_heldChannels;
    }
    return shown;
}

// Call this after setSettings(), since the placeholders depend on whether the lists found an
// entry. It may come before or after setFixedFieldsEnabled(), because both end in
// showHeldFields().
void InstrumentPage::holdAsRead(const QString &type, const QString &configuration, const QString &channels)
{
    m_holding = true;
    m_heldType = type;
    m_heldConfiguration = configuration;
    m_heldChannels = channels;
    showHeldFields();
}

bool InstrumentPage::holdsConfiguration() const
{
    // An empty held text does not count as held; settings() then gives "" from the list itself.
    return m_cbConfig->currentIndex() < 0 && !m_heldConfiguration.isEmpty();
}

void InstrumentPage::showHeldFields()
{
    const bool shown = m_fixed && m_holding;
    // A placeholder appears only while nothing is selected and is no entry, so currentText() stays
    // empty; that is why settings() has to put the held text in itself. In the other cases the
    // placeholder is emptied, so that none is left over from an earlier file.
    m_cbType->setPlaceholderText(shown && m_cbType->currentIndex() < 0 ? m_heldType : QString());
    m_cbConfig->setPlaceholderText(shown && holdsConfiguration() ? m_heldConfiguration : QString());
    // The configuration's size brought the count within its limit (to 1 for
    // a configuration the list lacks); the fixed count shows what the file holds.
    if (shown)
        m_ebChannels->setValue(m_heldChannels);
}

void InstrumentPage::setSettings(const InstrumentSettings &settings)
{
    select(m_cbType, settings.type);
    m_ebName->setText(settings.name);
    // A port without an entry gets one here, whereas the other lists would select nothing.
    ComPortChoice::select(m_cbPort, settings.comPort);
    m_ebChannels->setValue(settings.channels);
    m_ebTimeout->setText(settings.timeOut);
    select(m_cbConfig, settings.configuration);
    select(m_cbDsr, settings.dsr);
}

void InstrumentPage::cbTypeChange()
{
    const QString picture = instrumentTypePicture(m_cbType->currentIndex());
    if (!picture.isEmpty())
        m_image->setPixmap(m_pictures.picture(picture));
}

void InstrumentPage::cbConfigChange()
{
    const QString configuration = m_cbConfig->currentText();
    // Without a selection the size is taken as 1 and m_configurationSize is not asked about an
    // empty name.
    const int size = configuration.isEmpty() ? 1 : m_configurationSize(configuration);
    // setRange() also passes the present text through the new range, so the count shown may change
    // at this point.
    m_ebChannels->setRange(ChannelRange::forConfigurationSize(size));
}

void InstrumentPage::setFixedFieldsEnabled(bool enabled)
{
    for (QWidget *field : {static_cast<QWidget *>(m_cbType), static_cast<QWidget *>(m_ebChannels),
                           static_cast<QWidget *>(m_cbDsr), static_cast<QWidget *>(m_cbConfig)})
        field->setEnabled(enabled);
    // Must be set before showHeldFields(), which reads it. On enabling, that call removes the
    // placeholders but leaves the channel count as it stands.
    m_fixed = !enabled;
    showHeldFields();
}

bool InstrumentPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ebTimeout && event->type() == QEvent::FocusOut) {
        // Only a move to another control of the window counts as leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another program or opening the context menu leaves an empty field alone,
        // while Tab or a click on another control brings the default back.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            common::guarded([this] { ebTimeoutExit(); });
    }
    // The base class returns false, so the line edit still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void InstrumentPage::ebTimeoutExit()
{
    if (m_ebTimeout->text().isEmpty())
        m_ebTimeout->setText(QStringLiteral("1"));
}

} // namespace rigsheet

#pragma once

#include "core/SetupRecord.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace rigsheet {

class ChannelSpinEdit;
class InstrumentPictures;

// One instrument page ("Instrument 1" or "Instrument 2"): type, name, COM
// port, configuration, time-out, DSR and channels, and the picture of the
// chosen type. Its controls are named after the page number (cbType1,
// ebName1, ... on page 1). Setting the fields from code raises no change
// step; the operator's choices do.
class InstrumentPage : public QWidget
{
    Q_OBJECT

public:
    // The `size` of a configuration, read from swb.ini (1 when unknown).
    using ConfigurationSize = std::function<int(const QString &configuration)>;

    // `pictures` must outlive the page.
    InstrumentPage(int number, const InstrumentPictures &pictures, ConfigurationSize configurationSize,
                   QWidget *parent = nullptr);

    int number() const { return m_number; }

    // The list entries: types, COM ports, configurations, DSR choices. A list
    // that is filled again selects nothing.
    void setTypes(const QStringList &types);
    void setComPorts(const QStringList &ports);
    void setConfigurations(const QStringList &configurations);
    void setDsrChoices(const QStringList &choices);
    // Creation: the first COM port (none when there is none) and "Yes".
    void selectStartChoices();

    // The page's fields as texts; a list with nothing selected gives "".
    InstrumentSettings settings() const;
    // Fills the fields without running the type or configuration change; a
    // text that is no entry of its list selects nothing.
    void setSettings(const InstrumentSettings &settings);

    // Type change: shows the picture of the selected type; with no type
    // selected the picture stays as it is.
    void cbTypeChange();
    // Configuration change: the channel limit becomes the configuration's
    // size - 1, and a count above it comes down to it.
    void cbConfigChange();

    // Restricted mode: type, channels, DSR and configuration can no longer
    // be changed; name, COM port and time-out can. While they are fixed, a
    // type or configuration that its list does not hold is shown and given
    // back as read (held by holdAsRead), and so is the channel count, even
    // where the configuration's size would limit it, so a Save writes the
    // file's values back instead of blanking or changing them.
    void setFixedFieldsEnabled(bool enabled);
    // The type, configuration and channels texts of the file last read into
    // the page.
    void holdAsRead(const QString &type, const QString &configuration, const QString &channels);

    QComboBox *typeList() const { return m_cbType; }
    QLineEdit *nameEdit() const { return m_ebName; }
    QComboBox *portList() const { return m_cbPort; }
    QComboBox *configurationList() const { return m_cbConfig; }
    QLineEdit *timeoutEdit() const { return m_ebTimeout; }
    QComboBox *dsrList() const { return m_cbDsr; }
    ChannelSpinEdit *channelsEdit() const { return m_ebChannels; }
    QLabel *picture() const { return m_image; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Leaving an empty time-out puts "1" back.
    void ebTimeoutExit();
    // Shows the held texts where the fixed lists have no entry for them.
    void showHeldFields();
    bool holdsConfiguration() const;

    int m_number;
    const InstrumentPictures &m_pictures;
    ConfigurationSize m_configurationSize;

    QComboBox *m_cbType;
    QLineEdit *m_ebName;
    QComboBox *m_cbPort;
    QComboBox *m_cbConfig;
    QLineEdit *m_ebTimeout;
    QComboBox *m_cbDsr;
    ChannelSpinEdit *m_ebChannels;
    QLabel *m_image;

    bool m_fixed = false;
    bool m_holding = false;
    QString m_heldType;
    QString m_heldConfiguration;
    QString m_heldChannels;
};

} // namespace rigsheet

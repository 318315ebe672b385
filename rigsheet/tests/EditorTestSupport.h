#pragma once

// Shared pieces of the editor window tests: real pseudo-terminals behind a
// device folder, a temporary installation (swb.ini, Key.ini, login.ini) and a
// hand on the login dialog that the window's creation shows.

#include "ModalAnswer.h"
#include "TestLogin.h"
#include "TestPrinters.h"
#include "ui/EditorEnvironment.h"
#include "ui/TFormRigsheet.h"
#include "ui/TPasswordDlg.h"

#include "common/RecordingMessageSink.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#ifdef Q_OS_WIN
#include <QSet>
#else
#include <pty.h>
#include <unistd.h>
#endif

namespace rigsheet::test {

#ifdef Q_OS_WIN
// COM ports that open, answered without a device: the real Win32 opener has
// tests of its own against COM ports mapped by the test run.
class DeviceFolder
{
public:
    void addPort(int port) { m_ports->insert(port); }
    ComPortDevices devices() const { return ComPortDevices::windows(); }
    std::shared_ptr<const SerialPortOpener> opener() const { return std::make_shared<ListedPorts>(m_ports); }

private:
    class ListedPorts final : public SerialPortOpener
    {
    public:
        explicit ListedPorts(std::shared_ptr<const QSet<int>> ports) : m_ports(std::move(ports)) {}
        SerialOpenOutcome tryOpen(const QString &deviceName) const override
        {
            const int port = deviceName.mid(3).toInt();
            return m_ports->contains(port) ? SerialOpenOutcome::Opened : SerialOpenOutcome::NoDevice;
        }

    private:
        std::shared_ptr<const QSet<int>> m_ports;
    };
    std::shared_ptr<QSet<int>> m_ports = std::make_shared<QSet<int>>();
};
#else
// A pseudo-terminal pair; the port side opens like a serial device while
// this object holds the other side.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        char name[256] = {};
        int port = -1;
        if (openpty(&m_master, &port, name, nullptr, nullptr) == 0) {
            m_portPath = QString::fromLocal8Bit(name);
            ::close(port);
        }
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return m_master >= 0; }
    const QString &portPath() const { return m_portPath; }

private:
    int m_master = -1;
    QString m_portPath;
};

// A device folder in which chosen port numbers lead to pseudo-terminals.
class DeviceFolder
{
public:
    // Links the device of COM port `port` (Linux mapping) to a new pseudo-terminal.
    void addPort(int port)
    {
        auto terminal = std::make_unique<PseudoTerminal>();
        ASSERT_TRUE(terminal->isValid());
        const QString device = devices().deviceFor(port);
        ASSERT_TRUE(QFile::link(terminal->portPath(), device)) << device.toStdString();
        m_terminals.push_back(std::move(terminal));
    }
    // No tty class information: the ports here are judged by opening them alone.
    ComPortDevices devices() const
    {
        return ComPortDevices::linuxDevices(m_dir.path(), m_dir.filePath(QStringLiteral("no-tty-class")));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<PseudoTerminal>> m_terminals;
};
#endif

// Chooses an entry as the operator does: Down and Up on the closed list.
inline void chooseEntry(QComboBox *list, const QString &text)
{
    const int target = list->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    for (int presses = 0; list->currentIndex() != target && presses < 64; ++presses)
        QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(list->currentIndex(), target);
}

// How the login dialog is answered.
struct LoginAnswer
{
    enum class Close { Ok, Cancel, Escape };
    QString user;
    QString password;
    Close close = Close::Ok;
};

// Configurations of the test swb.ini and their sizes.
inline const QByteArray testSwitchBoxes = "[Stack 4]\r\n"
                                          "size=5\r\n"
                                          "[Stack 3]\r\n"
                                          "size=4\r\n"
                                          "[Spare]\r\n"
                                          "valves=V1\r\n"
                                          "[Process 9]\r\n"
                                          "size=0x0A\r\n";

inline const LoginAnswer rightLogin{quickLoginUser, quickLoginPassword};

class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(QStringLiteral("swb.ini"), testSwitchBoxes);
        writeFile(QStringLiteral("login.ini"), quickLogin);
        // The editor's executable in this installation: its owner may own login.ini.
        writeFile(QStringLiteral("rigsheet"), QByteArray());
        ports.addPort(1);
        ports.addPort(34);
    }

    QString filePath(const QString &name) const { return dir.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    EditorEnvironment environment() const
    {
        EditorEnvironment environment;
        environment.setupFilePath = filePath(QStringLiteral("Key.ini"));
        environment.switchBoxPath = filePath(QStringLiteral("swb.ini"));
        environment.loginSettingsPath = filePath(QStringLiteral("login.ini"));
        environment.programPath = filePath(QStringLiteral("rigsheet"));
        environment.portDevices = ports.devices();
#ifdef Q_OS_WIN
        environment.portOpener = ports.opener();
#endif
        environment.chooseFileToOpen = [this](QWidget *) { return chosenFile; };
        environment.chooseFileToSave = [this](QWidget *) { return chosenFile; };
        // No cb.cfg below the temporary folder and no PCI walker: the add-a-board
        // dialog offers the fixed boards only.
        environment.boardSources = BoardSources{dir.path(), nullptr};
        return environment;
    }

    // Answers the login dialog as soon as it shows, then creates the window.
    std::unique_ptr<TFormRigsheet> openEditor(const LoginAnswer &answer = rightLogin)
    {
        answerLoginDialog(answer);
        auto window = std::make_unique<TFormRigsheet>(environment());
        EXPECT_TRUE(loginAnswered) << "the login dialog was never shown";
        return window;
    }

    void answerLoginDialog(const LoginAnswer &answer)
    {
        answerModal<TPasswordDlg>([this, answer](TPasswordDlg *dialog) {
            loginAnswered = true;
            QTest::keyClicks(dialog->userEdit(), answer.user);
            QTest::keyClicks(dialog->passwordEdit(), answer.password);
            switch (answer.close) {
            case LoginAnswer::Close::Ok: QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return); break;
            case LoginAnswer::Close::Cancel: dialog->cancelButton()->click(); break;
            case LoginAnswer::Close::Escape: QTest::keyClick(dialog->passwordEdit(), Qt::Key_Escape); break;
            }
        });
    }

    // Lets DetailsCheckTimer fire quickly, as a test cannot wait seconds.
    static void quickenDetailsCheck(TFormRigsheet &window)
    {
        EXPECT_EQ(window.detailsCheckTimer()->interval(), 1000);
        window.detailsCheckTimer()->setInterval(10);
    }

    // Waits long enough for several ticks of the quickened timer.
    static void letTimerTick() { QTest::qWait(60); }

    template <typename T>
    static T *child(const QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QStringList informationTexts() const
    {
        return messages.texts(common::RecordingMessageSink::Kind::Information);
    }

    QTemporaryDir dir;
    DeviceFolder ports;
    common::RecordingMessageSink messages;
    std::optional<QString> chosenFile;
    bool loginAnswered = false;
};

} // namespace rigsheet::test

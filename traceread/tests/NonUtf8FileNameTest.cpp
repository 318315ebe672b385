/*
 * Loads a recording whose name is not valid UTF-8 through the list, the Open command and a drop,
 * and checks the message shown when it is gone. The fixture writes the file by its raw bytes and
 * reopens the window on the folder. Every test then depends on those bytes surviving the trip
 * through QString and QUrl, while the displayed name has a replacement character in place of the
 * bad byte.
 */
#include "WindowTestSupport.h"

#include "common/core/FileNameBytes.h"
#include "PlatformSkips.h"

#include <QDropEvent>
#include <QMimeData>

#include <fcntl.h>
#include <unistd.h>

namespace {

using common::RecordingMessageSink;

// A folder with plain.rec and a recording whose name is Latin-1, not UTF-8:
// the bytes "caf\xe9.rec", as a file copied from an old system is called.
class NonUtf8FileName : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SKIP_ON_WINDOWS("file names that are no UTF-8 bytes: Windows names are UTF-16 text");
        writeFile(QStringLiteral("plain.rec"), recLines(2, 46370.0, 100));
        // Only the folder goes through encodeName; the name is appended as bytes, since no
        // ordinary QString encodes to a lone 0xE9 in UTF-8.
        latinPath = QFile::encodeName(folder.path()) + "/caf\xe9.rec";
        const QByteArray lines = recLines(3, 46371.0, 500);
        // O_EXCL makes the open fail if the name is already there, so the test never writes over
        // another file.
        const int fd = ::open(latinPath.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, lines.constData(), size_t(lines.size())), lines.size());
        ::close(fd);
        reopenOnFolder();
    }

    // The file as a URL as a file manager gives it, its byte percent-encoded.
    QUrl latinUrl() const
    {
        // Slashes are left as they are and the odd byte becomes %E9, so the text is plain ASCII
        // and fromLatin1 loses nothing.
        return QUrl(QStringLiteral("file://") + QString::fromLatin1(latinPath.toPercentEncoding("/")));
    }

    void expectLatinFileLoaded() const
    {
        // Three points starting at 500 can only be the Latin-1 file; plain.rec was written with
        // two, starting from 100.
        const RawSeries &points = chart()->series();
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points.signalValues[0], 500.0);
        EXPECT_EQ(statusBar()->message(), "Completed ");
    }

    QByteArray latinPath;
};

TEST_F(NonUtf8FileName, IsListedWithAReplacementCharacterAndViewLoadsIt)
{
    QStringList captions = listTexts(0);
    captions.sort();
    EXPECT_EQ(captions, QStringList({QStringLiteral(u"caf\ufffd.rec"), QStringLiteral("plain.rec")}));

    selectRows({QStringLiteral(u"caf\ufffd.rec")});
    button("btnViewChart")->click();
    EXPECT_TRUE(messages.messages().isEmpty());
    expectLatinFileLoaded();
}

TEST_F(NonUtf8FileName, OpenAndDropLoadItByItsBytes)
{
    window->setOpenDialogRunner([this](QWidget *, const QString &) {
        return QStringList{common::fileNameFromUrl(latinUrl())};
    });
    action("Open1")->trigger();
    EXPECT_TRUE(messages.messages().isEmpty());
    expectLatinFileLoaded();

    // Emptied first, or the points left by Open would pass for those of the drop.
    chart()->clearSeries();
    QMimeData data;
    data.setUrls({latinUrl()});
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &dropped);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.messages().isEmpty());
    expectLatinFileLoaded();
}

TEST_F(NonUtf8FileName, MessagesShowTheNameWithAReplacementCharacter)
{
    // Removed only after SetUp listed it, so Open is given a name that no longer leads to a file.
    ASSERT_EQ(::unlink(latinPath.constData()), 0);
    window->setOpenDialogRunner([this](QWidget *, const QString &) {
        return QStringList{common::fileNameFromUrl(latinUrl())};
    });
    action("Open1")->trigger();
    EXPECT_EQ(messages.texts(RecordingMessageSink::Kind::Information),
              QStringList{QStringLiteral(u"File name: \"%1/caf\ufffd.rec\" Does not exists.").arg(folder.path())});
}

} // namespace

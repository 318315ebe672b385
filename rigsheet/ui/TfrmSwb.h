#pragma once

#include <QDialog>

namespace rigsheet {

class SectionListBox;

// The switch-box viewer: swb.ini section by section, every heading closed at
// start. Lines can be edited in place; nothing is ever written to the file.
class TfrmSwb : public QDialog
{
    Q_OBJECT

public:
    // Reads `path` (by default swb.ini beside the executable). A missing file,
    // or a folder in its place, gives an empty list without a message; a file
    // that cannot be read (a FIFO or device too) is reported in the
    // application's error box, then the list stays empty.
    explicit TfrmSwb(QWidget *parent = nullptr, const QString &path = QString());

    SectionListBox *sectionList() const { return m_sectionList; }

private:
    void FormCreate(const QString &path);

    SectionListBox *m_sectionList;
};

} // namespace rigsheet

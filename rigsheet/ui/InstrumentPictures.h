#pragma once

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace rigsheet {

// The 13 instrument pictures MODELPIC01 .. MODELPIC13, drawn once from the
// program's resources at the size of the pages' picture area and kept while
// the window lives.
class InstrumentPictures
{
public:
    static constexpr QSize pictureSize{254, 186};

    static InstrumentPictures load();

    // The picture of that resource name; a null pixmap for an unknown name.
    QPixmap picture(const QString &name) const { return m_pictures.value(name); }
    qsizetype count() const { return m_pictures.size(); }

private:
    QHash<QString, QPixmap> m_pictures;
};

} // namespace rigsheet

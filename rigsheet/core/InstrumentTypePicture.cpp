#include "core/InstrumentTypePicture.h"

#include <QStringList>

#include <array>

namespace rigsheet {

namespace {

// Picture number per type list position: Model-09 shows the Model-08 drawing,
// so every later type shows the number below its own.
constexpr std::array<int, 14> pictureOfType = {1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13};

QString pictureName(int number)
{
    return QStringLiteral("MODELPIC%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

QString instrumentTypePicture(int typePosition)
{
    if (typePosition < 0 || typePosition >= static_cast<int>(pictureOfType.size()))
        return {};
    return pictureName(pictureOfType[static_cast<std::size_t>(typePosition)]);
}

QStringList instrumentPictureNames()
{
    QStringList names;
    for (int number = 1; number <= 13; ++number)
        names.append(pictureName(number));
    return names;
}

} // namespace rigsheet

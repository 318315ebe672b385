#pragma once

#include <QString>

namespace rigsheet {

// The resource name of the picture shown for the instrument type at
// `typePosition` of the type list ("MODELPIC01" .. "MODELPIC13"); Model-08 and
// Model-09 share one picture. The empty text for a position outside the list.
QString instrumentTypePicture(int typePosition);

// The 13 picture names in resource order.
QStringList instrumentPictureNames();

} // namespace rigsheet

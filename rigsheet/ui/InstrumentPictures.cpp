/*
 * Renders each named picture once, up front, so that later lookups by name need no further
 * drawing.
 */
#include "ui/InstrumentPictures.h"

#include "core/InstrumentTypePicture.h"
#include "ui/RigsheetResources.h"

namespace rigsheet {

InstrumentPictures InstrumentPictures::load()
{
    InstrumentPictures pictures;
    for (const QString &name : instrumentPictureNames())
        pictures.m_pictures.insert(name, rigsheetInstrumentDrawing(name, pictureSize));
    return pictures;
}

} // namespace rigsheet

#pragma once

#include <QByteArray>
#include <QString>

namespace rigsheet {

// Runs one input through the cb.cfg reader and checks what must hold for any
// input: the bytes read in two pieces give what they give in one, and the
// candidates equal those of a plain second reading of the same rules. Returns
// the broken rule, or the empty text.
QString checkCbConfigInput(const QByteArray &bytes);

} // namespace rigsheet

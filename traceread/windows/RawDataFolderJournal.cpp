/*
 * A journal that is never kept: start() refuses, and take() has no set of names to give.
 */
#include "core/RawDataFolderJournal.h"

RawDataFolderJournal::~RawDataFolderJournal() = default;

bool RawDataFolderJournal::start(const QString &)
{
    return false;
}

void RawDataFolderJournal::stop() {}

bool RawDataFolderJournal::isKept() const
{
    return false;
}

std::optional<QSet<QString>> RawDataFolderJournal::take()
{
    return std::nullopt;
}

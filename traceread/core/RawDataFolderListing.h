#pragma once

#include "core/RawDataFolder.h"

#include <cstddef>
#include <utility>

// What the listings of each platform share.
namespace raw_data_folder {

template <typename Char>
inline bool endsWithRec(const Char *name, std::size_t length)
{
    if (length < 4)
        return false;
    const Char *suffix = name + length - 4;
    return suffix[0] == '.' && (suffix[1] | 0x20) == 'r' && (suffix[2] | 0x20) == 'e' && (suffix[3] | 0x20) == 'c';
}

// A folder read only in part gives no files: those not read would seem gone.
inline RawDataFolderContents finished(RawDataFolderContents contents, bool complete)
{
    if (!complete)
        contents.files.clear();
    contents.status = complete ? RawDataFolderContents::Status::Read : RawDataFolderContents::Status::Unreadable;
    return contents;
}

} // namespace raw_data_folder

// The neutral JSON form "nrbf-neutral/1" of a save or currency file's records: the same text the
// interop checker prints, so files can be compared with cmp. Pure formatting; never logs.
#pragma once

#include "game/progress/records/SaveData.h"
#include "game/progress/records/VirtualStorageData.h"

#include <string>
#include <string_view>

/// Writes records as "nrbf-neutral/1" documents.
class NeutralJson
{
public:
    /// The document of kind "save" for `save` (root "SaveData").
    static std::string Save(const SaveData& save);
    /// The document of kind "vs" for `data` (root "QAVVirtualStorage.VirtualStorageData").
    static std::string VirtualStorage(const QAVVirtualStorage::VirtualStorageData& data);
    /// A JSON string of UTF-8 `text`, ASCII only: every UTF-16 code unit outside 0x20..0x7E as
    /// \uXXXX; bytes that are not UTF-8 read as U+FFFD.
    static std::string Str(std::string_view text);
};

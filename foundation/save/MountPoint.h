#pragma once
// Places files in the player's persistent data folder.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/save/paths/SPath.h"

class MountPoint {
public:
    // The data folder joined with filename.
    static SimpleIO::SPath InternalGetFilePath(const std::string& filename);
    static SimpleIO::SPath GetFilepath(const std::string& filename);
    static std::vector<uint8_t> Load(const SimpleIO::SPath& file);
    static std::vector<uint8_t> InternalLoad(const SimpleIO::SPath& file);
    // Writes the first length bytes, creating missing folders; the old file is replaced whole or
    // not at all.
    static void Save(const SimpleIO::SPath& file, std::span<const uint8_t> bytes, int64_t length);
    static void InternalSave(const SimpleIO::SPath& file, std::span<const uint8_t> bytes, int64_t length);
};

/*
 * Joins file names with the persistent data folder and moves whole files between disk and memory
 * through SPath. The plain names only forward to their Internal counterparts. SaveFile resolves
 * its path and saves through here, but reads the path directly in its own Load.
 */
#include "foundation/save/MountPoint.h"

#include "engine/persist/PersistentData.h"
#include "foundation/save/paths/Extensions.h"

SimpleIO::SPath MountPoint::InternalGetFilePath(const std::string& filename) {
    return SimpleIO::Extensions::ToSPath(Engine::PersistentData::Path().string()).Combine(filename);
}

SimpleIO::SPath MountPoint::GetFilepath(const std::string& filename) { return InternalGetFilePath(filename); }

std::vector<uint8_t> MountPoint::Load(const SimpleIO::SPath& file) { return InternalLoad(file); }

std::vector<uint8_t> MountPoint::InternalLoad(const SimpleIO::SPath& file) { return file.ReadAllBytes(); }

void MountPoint::Save(const SimpleIO::SPath& file, std::span<const uint8_t> bytes, int64_t length) {
    InternalSave(file, bytes, length);
}

void MountPoint::InternalSave(const SimpleIO::SPath& file, std::span<const uint8_t> bytes, int64_t length) {
    // Through the file layer, which replaces the file atomically: a crash mid-write keeps the old
    // save whole.
    file.WriteAllBytes(bytes, length);
}

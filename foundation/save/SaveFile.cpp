/*
 * Resolves the path at construction and keeps at most one stream, which Stream replaces, Load
 * fills from disk and Save writes out.
 */
#include "foundation/save/SaveFile.h"

#include "foundation/save/MountPoint.h"

SaveFile::SaveFile(const std::string& filename) : Filename(MountPoint::InternalGetFilePath(filename)) {}

MemoryStream& SaveFile::Stream() {
    memStream = std::make_unique<MemoryStream>();
    return *memStream;
}

MemoryStream& SaveFile::Load() {
    // Reading comes first, so a failed read leaves the current stream in place.
    std::vector<uint8_t> bytes = Filename.ReadAllBytes();
    MemoryStream& stream = Stream();
    stream.Write(bytes);
    stream.SetPosition(0);
    return stream;
}

void SaveFile::Save() {
    if (!memStream) return;
    std::span<const uint8_t> bytes = memStream->GetBuffer();
    MountPoint::Save(Filename, bytes, memStream->Length());
}

void SaveFile::Delete() { Filename.DeleteIfExists(SimpleIO::DeleteMode::Normal); }

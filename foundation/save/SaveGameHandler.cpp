/*
 * Turns JSON into compressed save files, and deletes files or sets them aside. SaveFile objects
 * are cached by file name in one static map. WriteJson builds the bytes in the cached file's
 * stream and writes at once, while QueueJson prepares the path on the calling thread and leaves
 * compression and writing to the background writer. WaitForWrites drains that queue and logs its
 * failures; ClearCache and Delete call it before they touch the map.
 */
#include "foundation/save/SaveGameHandler.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/persist/BackgroundWriter.h"

namespace Heddlow {
namespace {
std::map<std::string, std::unique_ptr<SaveFile>>& SaveFiles() {
    static std::map<std::string, std::unique_ptr<SaveFile>> files;
    return files;
}
}  // namespace

MemoryStream& SaveGameHandler::SaveData::Compress(MemoryStream& stream, std::span<const uint8_t> data) {
    // The fastest level: the JSON is repetitive enough that it still packs to a few per cent, at
    // half the time of the default level, and the whole record is rewritten after every change.
    stream.Write(Engine::Gzip::Compress(data, 1));
    return stream;
}

// Starts at the stream's current position, so the 0xDE byte that the writers put ahead of the gzip
// data must already have been read. The closer shuts the stream even when decompression throws;
// closing keeps the bytes, so KeepCopy can still use them.
std::vector<uint8_t> SaveGameHandler::SaveData::Decompress(MemoryStream& stream) {
    struct CloseOnExit {
        MemoryStream& stream;
        ~CloseOnExit() { stream.Close(); }
    } closer{stream};
    return Engine::Gzip::Decompress(stream.ReadToEnd(), MaxJsonBytes);
}

void SaveGameHandler::Log(const std::string& text) { Engine::Debug::Log(text); }

void SaveGameHandler::LogError(const std::exception& error) {
    const char* kind = "Exception";
    if (auto* e = dynamic_cast<const Engine::Exception*>(&error)) kind = e->TypeName();
    Log(std::string("#SaveSystem# ") + kind + ": " + error.what());
}

// The returned reference stays valid while other names are added, and ends when ClearCache or
// Delete drops this entry.
SaveFile& SaveGameHandler::CachedFile(const std::string& fileName) {
    auto& files = SaveFiles();
    auto it = files.find(fileName);
    if (it == files.end()) it = files.emplace(fileName, std::make_unique<SaveFile>(fileName)).first;
    return *it->second;
}

bool SaveGameHandler::IsCached(const std::string& fileName) { return SaveFiles().count(fileName) != 0; }

void SaveGameHandler::ClearCache() {
    WaitForWrites();
    SaveFiles().clear();
}

void SaveGameHandler::WriteJson(const std::string& fileName, const std::string& json) {
    SaveFile& file = CachedFile(fileName);
    MemoryStream& stream = file.Stream();
    stream.WriteByte(0xDE);
    SaveData::Compress(stream, std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
    file.Save();
}

void SaveGameHandler::QueueJson(const std::string& fileName, std::string json) {
    SaveFile& file = CachedFile(fileName);
    // The folders are made here, so that the writer thread only calls the file layer's write.
    file.Filename.EnsureParentDirectoryExists();
    std::string target = file.Filename.MakeAbsolute().ToString();
    std::shared_ptr<SimpleIO::INativeFileSystem> layer = SimpleIO::SPath::SharedFileSystem();
    // The task owns its path, its JSON and a share of the file layer, and builds its own stream.
    // It never touches the cache or the SaveFile, which may be gone by the time it runs.
    Engine::BackgroundWriter::Enqueue(target, [layer = std::move(layer), target, json = std::move(json)] {
        MemoryStream stream;
        stream.WriteByte(0xDE);
        SaveData::Compress(stream, std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
        layer->WriteAllBytes(target, stream.GetBuffer(), stream.Length());
    });
}

void SaveGameHandler::WaitForWrites() {
    Engine::BackgroundWriter::Wait();
    ReportWriteFailures();
}

// A failed background write does not throw in the caller of QueueJson; it is logged here.
void SaveGameHandler::ReportWriteFailures() {
    for (const std::exception_ptr& failure : Engine::BackgroundWriter::TakeFailures()) Engine::Debug::LogException(failure);
}

bool SaveGameHandler::IsReadableFile(SaveFile& file, const std::string& fileName, const std::string& savename) {
    if (!file.Filename.Exists()) return false;
    if (file.Filename.DirectoryExists()) {
        // Reading would fail and the delete of an unreadable file would take the folder with it.
        Engine::Debug::LogWarning("#SaveSystem# " + fileName + " is a folder, not a save file; it is left alone");
        return false;
    }
    Log("#SaveSystem# " + savename + " exist");
    return true;
}

// Writes the bytes already held in memory to a file beside the original, named with the suffix
// added. A false result stops SetAsideAndDelete from deleting the original.
bool SaveGameHandler::KeepCopy(SaveFile& file, const std::string& fileName, const char* suffix) {
    try {
        std::span<const uint8_t> bytes;
        if (MemoryStream* stream = file.CurrentStream()) bytes = stream->GetBuffer();
        const SimpleIO::SPath copy = file.Filename.Parent().Combine(file.Filename.FileName() + suffix);
        copy.WriteAllBytes(bytes, static_cast<int64_t>(bytes.size()));
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("#SaveSystem# could not keep a copy of " + fileName + " (" + error.what() +
                                  "); the file is left in place");
        return false;
    }
    return true;
}

void SaveGameHandler::SetAsideAndDelete(SaveFile& file, const std::string& fileName) {
    if (KeepCopy(file, fileName, CorruptCopySuffix)) file.Delete();
}

std::string SaveGameHandler::RecordClassName(const char* mangledName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    // __cxa_demangle allocates its result with malloc, so the name is copied before the free.
    std::string name = status == 0 && demangled ? demangled : mangledName;
    std::free(demangled);
    // "Zephyn::Recorder::RecorderJamSave" -> "RecorderJamSave", as "Zephyn.Recorder+RecorderJamSave" gives.
    name = name.substr(0, name.find('<'));
    // Template arguments are cut off before this search, or "A::Box<B::C>" would give "C>" instead
    // of "Box".
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void SaveGameHandler::Delete(const std::string& savename) {
    // A queued write of this name landing after the delete would bring the file back.
    WaitForWrites();
    const std::string fileName = GetFileName(savename);
    auto& files = SaveFiles();
    auto it = files.find(fileName);
    if (it != files.end()) {
        // Taking the entry out first means that a delete that throws leaves no stale SaveFile in
        // the cache.
        std::unique_ptr<SaveFile> file = std::move(it->second);
        files.erase(it);
        file->Delete();
        return;
    }
    SaveFile(fileName).Delete();
}

}  // namespace Heddlow

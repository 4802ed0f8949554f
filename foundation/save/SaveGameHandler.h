#pragma once
// Named save records as files in the data folder: the byte 0xDE, then a gzip stream of the record's
// compact JSON. Plain JSON (with or without a byte-order mark) and the first release's binary saves
// are read too; a binary save that is accepted is kept as NAME.qzv.legacy and rewritten at once in
// the current form, and a file no reader accepts is set aside as NAME.qzv.corrupt and removed.
// Every file goes through the path layer's native file layer. I/O errors reach the caller.
//
// Save writes before it returns; QueueSave turns the record into JSON and leaves the compressing,
// writing and flushing to the writer thread, in order. Load, Save and Delete first wait for the
// queued writes, so they always see the newest state. Main thread only.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/persist/Gzip.h"
#include "engine/persist/NrbfReader.h"
#include "engine/persist/NrbfRecord.h"
#include "engine/persist/RecordJson.h"
#include "foundation/save/MemoryStream.h"
#include "foundation/save/SaveFile.h"

ZE_EXCEPTION(SerializationException, Engine::Exception, "Serialization error.")
ZE_EXCEPTION(InvalidCastException, Engine::Exception, "Specified cast is not valid.")

namespace Heddlow {

class SaveGameHandler {
public:
    static constexpr int CurrentSaveVersion = 3;
    static constexpr const char* extension = ".qzv";
    // More uncompressed JSON than this is treated as an unreadable file.
    static constexpr size_t MaxJsonBytes = 32u << 20;
    // The suffixes of the copies kept beside a save file.
    static constexpr const char* LegacyCopySuffix = ".legacy";
    static constexpr const char* CorruptCopySuffix = ".corrupt";

    // Base of every save record. Derived records extend Reflect and call the base hooks last.
    class SaveData {
    public:
        SaveData() = default;
        virtual ~SaveData() = default;

        int FileVersion() const { return fileVersion; }
        void ResetFileVersion() { fileVersion = CurrentSaveVersion; }

        virtual void OnBeforeSerialize() {}
        virtual void OnAfterDeserialize() { fileVersion = CurrentSaveVersion; }

        template <class V>
        void Reflect(V& v) {
            v("fileVersion", fileVersion);
        }

        // Writes record onto stream: its UTF-8 JSON, or with compress the marker and a gzip stream of it.
        template <class T>
        static void Serialize(T& record, MemoryStream& stream, bool compress);
        // Null for a stream shorter than 2 bytes; throws on a malformed gzip stream or JSON text.
        template <class T>
        static std::shared_ptr<T> Deserialize(MemoryStream& stream);
        // Reads a binary save of the first release; null for a null root. A root that is not a T
        // (by the class's own name, whatever namespace it was in) is an InvalidCastException; any
        // other fault throws too. The record keeps the version it was stored with (its after-read
        // hook does not run).
        template <class T>
        static std::shared_ptr<T> DeserializeOldFormat(MemoryStream& stream);
        static MemoryStream& Compress(MemoryStream& stream, std::span<const uint8_t> data);
        // The uncompressed bytes of the rest of stream; closes stream, as a gzip reader does.
        static std::vector<uint8_t> Decompress(MemoryStream& stream);

    private:
        int fileVersion = CurrentSaveVersion;
    };

    static std::string GetFileName(const std::string& savename) { return savename + extension; }

    template <class T>
    static void Save(const std::string& savename, T& data);
    // The record's JSON is made now; the file holds it once the writer thread got to it (at the
    // latest when WaitForWrites returns). A queued save of the same name still waiting is replaced.
    template <class T>
    static void QueueSave(const std::string& savename, T& data);
    // Blocks until every queued save is written, then logs the writes that failed.
    static void WaitForWrites();
    // Never null: the record read from the file, else saveData, else a new T.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& savename, std::shared_ptr<T> saveData);
    static void Delete(const std::string& savename);

    // Cache of one-file objects by file name (tests and tools). Clearing waits for queued writes.
    static bool IsCached(const std::string& fileName);
    static void ClearCache();

private:
    static SaveFile& CachedFile(const std::string& fileName);
    static void WriteJson(const std::string& fileName, const std::string& json);
    static void QueueJson(const std::string& fileName, std::string json);
    // Logs the queued writes that failed since the last look.
    static void ReportWriteFailures();
    static void Log(const std::string& text);
    static void LogError(const std::exception& error);
    // Writes the bytes last loaded into file beside it as NAME.qzv + suffix. False (logged) when the
    // copy could not be written.
    static bool KeepCopy(SaveFile& file, const std::string& fileName, const char* suffix);
    // Keeps a copy as NAME.qzv.corrupt and deletes the file; keeps the file when the copy fails.
    static void SetAsideAndDelete(SaveFile& file, const std::string& fileName);
    // The own name of T's class, as the first release's saves name it without their namespace.
    static std::string RecordClassName(const char* mangledName);
    // Answers whether the file should be read: false (logged) for a folder at its path.
    static bool IsReadableFile(SaveFile& file, const std::string& fileName, const std::string& savename);
    template <class T>
    static bool Accepts(const std::shared_ptr<T>& loaded, const std::shared_ptr<T>& saveData,
                        const std::string& fileName);
};

template <class T>
void SaveGameHandler::SaveData::Serialize(T& record, MemoryStream& stream, bool compress) {
    const std::string json = Engine::RecordJson::ToJson(record);
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(json.data()), json.size());
    if (!compress) {
        stream.Write(bytes);
        return;
    }
    stream.WriteByte(0xDE);
    Compress(stream, bytes);
}

template <class T>
std::shared_ptr<T> SaveGameHandler::SaveData::Deserialize(MemoryStream& stream) {
    if (stream.Length() < 2) return nullptr;
    auto record = std::make_shared<T>();
    if (stream.ReadByte() == 0xDE) {
        std::vector<uint8_t> bytes = Decompress(stream);
        Engine::RecordJson::FromJsonOverwrite(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *record);
    } else {
        stream.SetPosition(0);
        std::span<const uint8_t> bytes = stream.ReadToEnd();
        Engine::RecordJson::FromJsonOverwrite(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *record);
    }
    return record;
}

template <class T>
std::shared_ptr<T> SaveGameHandler::SaveData::DeserializeOldFormat(MemoryStream& stream) {
    std::string error;
    std::optional<Engine::Nrbf::Document> document = Engine::Nrbf::Parse(stream.ReadToEnd(), &error);
    if (!document) throw SerializationException(error);
    const Engine::Nrbf::Value& root = document->Root();
    if (root.IsNull()) return nullptr;
    // Any other root would fill a record from whatever members happen to share its field names.
    static const std::string ownName = RecordClassName(typeid(T).name());
    if (!root.IsObject() || Engine::Nrbf::OwnClassName(root.ClassName()) != ownName)
        throw InvalidCastException("Unable to cast object of type '" + root.Describe() + "' to type '" + ownName + "'.");
    auto record = std::make_shared<T>();
    Engine::Nrbf::ReadOptions options;
    options.runAfterDeserialize = false;
    if (!Engine::Nrbf::ReadRecord(root, *record, options, &error))
        throw InvalidCastException("The legacy save does not hold the expected record: " + error);
    return record;
}

template <class T>
void SaveGameHandler::Save(const std::string& savename, T& data) {
    WaitForWrites();
    const std::string fileName = GetFileName(savename);
    Log("#SaveSystem# saving to file " + fileName);
    WriteJson(fileName, Engine::RecordJson::ToJson(data));
}

template <class T>
void SaveGameHandler::QueueSave(const std::string& savename, T& data) {
    ReportWriteFailures();
    const std::string fileName = GetFileName(savename);
    Log("#SaveSystem# saving to file " + fileName);
    QueueJson(fileName, Engine::RecordJson::ToJson(data));
}

template <class T>
bool SaveGameHandler::Accepts(const std::shared_ptr<T>& loaded, const std::shared_ptr<T>& saveData,
                              const std::string& fileName) {
    if (saveData && loaded->FileVersion() < saveData->FileVersion()) {
        Log("#SaveSystem# save file deprecated " + fileName);
        return false;
    }
    return true;
}

template <class T>
std::shared_ptr<T> SaveGameHandler::Load(const std::string& savename, std::shared_ptr<T> saveData) {
    WaitForWrites();
    std::shared_ptr<T> result = saveData;
    Log("#SaveSystem# loading " + savename);
    const std::string fileName = GetFileName(savename);
    SaveFile& file = CachedFile(fileName);
    if (IsReadableFile(file, fileName, savename)) {
        MemoryStream& stream = file.Load();
        if (stream.Length() == 0) {
            Log("#SaveSystem# nothing in file");
        } else {
            std::shared_ptr<T> loaded;
            bool current = false;
            try {
                loaded = SaveData::Deserialize<T>(stream);
                current = true;
                Log("#SaveSystem# loaded " + savename);
            } catch (const std::exception& error) {
                LogError(error);
            }
            if (current) {
                if (loaded && Accepts(loaded, saveData, fileName)) {
                    Log("#SaveSystem# loaded save " + fileName);
                    result = loaded;
                }
            } else {
                try {
                    stream.SetPosition(0);
                    loaded = SaveData::DeserializeOldFormat<T>(stream);
                    // A refused record is not rewritten: its file stays for a build that accepts it.
                    // The rewrite destroys the only copy in the old form, so it waits for a kept one.
                    if (loaded && Accepts(loaded, saveData, fileName)) {
                        result = loaded;
                        if (KeepCopy(file, fileName, LegacyCopySuffix)) Save(savename, *loaded);
                        Log("#SaveSystem# loaded save " + fileName);
                    }
                } catch (const std::exception& error) {
                    LogError(error);
                    if (loaded && result == loaded) Log("#SaveSystem# loaded save " + fileName);
                }
                if (!loaded) {
                    Log("#SaveSystem# couldn't load save file, empty or corrupt");
                    SetAsideAndDelete(file, fileName);
                }
            }
        }
    }
    if (!result) {
        Log("#SaveSystem# savedata is null");
        result = std::make_shared<T>();
    }
    return result;
}

}  // namespace Heddlow

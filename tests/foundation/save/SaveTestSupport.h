#pragma once
// Records, byte fixtures and file helpers shared by the save tests.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/persist/PersistTempFolder.h"
#include "foundation/save/SaveGameHandler.h"

namespace SaveTest {

struct TestSave : Heddlow::SaveGameHandler::SaveData {
    int score = 0;
    std::string name = "default";
    std::vector<std::string> tags;
    float volume = 1.0f;
    int beforeHooks = 0;
    int afterHooks = 0;

    void OnBeforeSerialize() override {
        ++beforeHooks;
        SaveData::OnBeforeSerialize();
    }
    void OnAfterDeserialize() override {
        ++afterHooks;
        SaveData::OnAfterDeserialize();
    }
    template <class V>
    void Reflect(V& v) {
        SaveData::Reflect(v);
        v("score", score);
        v("name", name);
        v("tags", tags);
        v("volume", volume);
    }
};

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes MarkedGzip(std::string_view json) {
    Bytes out{0xDE};
    Bytes packed = Engine::Gzip::Compress(ToBytes(json));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// A binary save of the first release holding a TestSave: the record header, one library, one
// class with fileVersion (as the old serialiser named a base class's private field), score and name.
// className is the root's class as the old runtime named it.
inline Bytes LegacySave(int fileVersion, int score, const std::string& name,
                        const std::string& className = "Zephyn.TestSave") {
    Bytes out;
    auto i32 = [&out](int32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    auto text = [&out](const std::string& s) {
        size_t n = s.size();
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            out.push_back(n ? (b | 0x80) : b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    };
    out.push_back(0x00);  // header: root id 1, header id -1, version 1.0
    i32(1);
    i32(-1);
    i32(1);
    i32(0);
    out.push_back(0x0C);  // library 2
    i32(2);
    text("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    out.push_back(0x05);  // class with members and types, object 1
    i32(1);
    text(className);
    i32(3);
    text("SaveGameHandler+SaveData+fileVersion");
    text("score");
    text("name");
    out.push_back(0);  // primitive
    out.push_back(0);  // primitive
    out.push_back(1);  // string
    out.push_back(8);  // Int32
    out.push_back(8);  // Int32
    i32(2);
    i32(fileVersion);
    i32(score);
    out.push_back(0x06);  // string object 3
    i32(3);
    text(name);
    out.push_back(0x0B);  // end
    return out;
}

}  // namespace SaveTest

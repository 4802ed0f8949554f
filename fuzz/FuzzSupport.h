#pragma once
// What every fuzz target shares: a quiet engine, a scratch folder of the process's own (content
// root and data folder), and the input as text. Each target is one file beside this one,
// fuzz/NAME.cpp, with its seeds in fuzz/corpus/NAME/ (and tokens in fuzz/NAME.dict if any).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz {

// Silences the log echo and makes the scratch folder on first call; then resets the engine, so
// that nothing one input loaded is seen by the next.
void FreshEngine();
// The scratch folder: content/ is the content root, data/ the persistent data folder.
const std::filesystem::path& Scratch();
// Writes bytes to a file below the scratch folder, making its folders.
void WriteScratch(const std::filesystem::path& relative, std::string_view bytes);

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Stops the run with a message, for a property of the input that must hold; libFuzzer keeps the
// input that broke it.
[[noreturn]] void Broken(const std::string& what);

}  // namespace Fuzz

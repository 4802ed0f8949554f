#pragma once
// A growable byte buffer with a read/write position: what a save file's bytes live in between the
// disk and the record codec. Closing it keeps the bytes but refuses further reads and seeks, as the
// gzip reader leaves the stream it read from.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Exceptions.h"

ZE_EXCEPTION(ObjectDisposedException, Engine::InvalidOperationException, "Cannot access a closed Stream.")

class MemoryStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}

    int64_t Length() const { return static_cast<int64_t>(_bytes.size()); }
    int64_t Position() const { return _position; }
    // Throws ObjectDisposedException once closed, ArgumentOutOfRangeException below 0.
    void SetPosition(int64_t position);
    // The next byte, or -1 at the end.
    int ReadByte();
    // The bytes from the position to the end; moves the position to the end.
    std::span<const uint8_t> ReadToEnd();
    void WriteByte(uint8_t value);
    void Write(std::span<const uint8_t> bytes);
    // All bytes from the start, whatever the position.
    std::span<const uint8_t> GetBuffer() const { return _bytes; }
    void Close() { _closed = true; }
    bool IsClosed() const { return _closed; }

private:
    void ThrowIfClosed() const;

    std::vector<uint8_t> _bytes;
    int64_t _position = 0;
    bool _closed = false;
};

/*
 * Reads and writes one byte vector through a shared position. SetPosition may place it beyond the
 * end, where ReadByte answers -1 and a write extends the buffer.
 */
#include "foundation/save/MemoryStream.h"

#include <algorithm>

void MemoryStream::ThrowIfClosed() const {
    if (_closed) throw ObjectDisposedException();
}

void MemoryStream::SetPosition(int64_t position) {
    ThrowIfClosed();
    if (position < 0) throw Engine::ArgumentOutOfRangeException("value");
    _position = position;
}

int MemoryStream::ReadByte() {
    ThrowIfClosed();
    if (_position >= Length()) return -1;
    return _bytes[static_cast<size_t>(_position++)];
}

std::span<const uint8_t> MemoryStream::ReadToEnd() {
    ThrowIfClosed();
    // Caps the start at the length, because subspan with an offset past the end is undefined.
    size_t start = static_cast<size_t>(std::min(_position, Length()));
    _position = std::max(_position, Length());
    return std::span<const uint8_t>(_bytes).subspan(start);
}

void MemoryStream::WriteByte(uint8_t value) { Write(std::span<const uint8_t>(&value, 1)); }

void MemoryStream::Write(std::span<const uint8_t> bytes) {
    ThrowIfClosed();
    size_t at = static_cast<size_t>(_position);
    // A gap is filled with zeros: one byte written at position 5 of a 3-byte buffer gives length
    // 6.
    if (_bytes.size() < at + bytes.size()) _bytes.resize(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), _bytes.begin() + static_cast<std::ptrdiff_t>(at));
    _position += static_cast<int64_t>(bytes.size());
}

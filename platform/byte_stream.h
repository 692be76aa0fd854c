#pragma once
// Bytes in memory read from a position: an entry read out of an archive, a
// file loaded whole. Reading never goes past the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ByteStream {
public:
    ByteStream() = default;
    explicit ByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }
    size_t Pos() const { return pos_; }
    bool Eof() const { return pos_ >= bytes_.size(); }
    // Past the end seeks to the end.
    void Seek(size_t pos) { pos_ = std::min(pos, bytes_.size()); }
    // Copies up to n bytes from the position on and moves past them; returns how many.
    size_t Read(void* out, size_t n) {
        n = std::min(n, bytes_.size() - pos_);
        if (n) std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

#pragma once
// ZIP archives through minizip, read from a file or from memory and written
// to memory (the caller saves the bytes safely). Archives from outside are
// hostile: entries are found by name, never by position; what an entry says
// about its own size is not trusted for allocation: reading stops at a byte
// cap, and the bytes read must match the declared size and the CRC. Entry
// names never become paths on disk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How names are matched after an exact match failed; the default ignores the
// case of ASCII letters.
using ZipNameEqual = std::function<bool(std::string_view, std::string_view)>;
bool ZipNamesEqualIgnoringCase(std::string_view a, std::string_view b);

enum class ZipResult {
    Ok,
    Missing,   // no entry of that name
    TooLarge,  // more bytes than the cap allows
    Corrupt,   // unreadable, encrypted, a size that lies or a CRC error
};

// An entry as stored: its compressed bytes and what is needed to add it to
// another archive unchanged.
struct ZipRawEntry {
    std::vector<uint8_t> data;
    int method = 0;  // 0 stored, 8 deflate
    int level = 0;
    uint32_t crc = 0;
    uint64_t size = 0;  // uncompressed
};

class ZipReader {
public:
    // Entries beyond this many are not indexed (and so not found).
    static constexpr size_t kMaxEntries = 100000;

    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Null when the file or bytes are not a readable ZIP archive.
    static std::unique_ptr<ZipReader> OpenFile(const std::string& path);
    static std::unique_ptr<ZipReader> OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes);

    // The entries' names in archive order.
    const std::vector<std::string>& Names() const { return names_; }
    // The stored name of the entry `name` finds (exactly, or else by `equal`); empty when none.
    std::string Find(std::string_view name, const ZipNameEqual& equal = ZipNamesEqualIgnoringCase) const;
    bool Has(std::string_view name, const ZipNameEqual& equal = ZipNamesEqualIgnoringCase) const {
        return !Find(name, equal).empty();
    }
    // The whole uncompressed entry, at most max_bytes of it.
    ZipResult Read(std::string_view name, std::vector<uint8_t>& out, size_t max_bytes,
                   const ZipNameEqual& equal = ZipNamesEqualIgnoringCase);
    // The entry as stored, checked by inflating it against its size and CRC;
    // at most max_bytes uncompressed.
    ZipResult ReadRaw(std::string_view name, ZipRawEntry& out, size_t max_bytes,
                      const ZipNameEqual& equal = ZipNamesEqualIgnoringCase);

private:
    struct Impl;
    explicit ZipReader(std::unique_ptr<Impl> impl);
    void Index();
    bool Locate(std::string_view name, const ZipNameEqual& equal);
    std::unique_ptr<Impl> impl_;
    std::vector<std::string> names_;
};

// Builds an archive in memory: entries deflated at the default level, dated
// with the local time when added, no password, an empty comment.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool Add(const std::string& name, const void* data, size_t size);
    bool Add(const std::string& name, const std::vector<uint8_t>& bytes) {
        return Add(name, bytes.data(), bytes.size());
    }
    // Adds an entry read with ZipReader::ReadRaw without compressing it again.
    bool AddRaw(const std::string& name, const ZipRawEntry& entry);
    // Closes the archive; false when any step failed. The bytes are then final.
    bool Finish();
    bool ok() const { return ok_; }
    const std::vector<uint8_t>& Bytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = true;
};

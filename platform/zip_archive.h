#pragma once
// ZIP archives through minizip, read from a file or from memory and written
// to memory (the caller saves the bytes safely). Archives from outside are
// hostile: entries are found by name, never by position; what an entry says
// about its own size is not trusted for allocation: reading stops at a byte
// cap, and the bytes read must match the declared size and the CRC. Entry
// names never become paths on disk.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The form names are compared in when no entry has exactly the name asked
// for: names of one key are the same name in another case. The default
// upper-cases ASCII letters.
using ZipNameKey = std::string (*)(std::string_view name);
std::string ZipAsciiUpper(std::string_view name);

enum class ZipMatch { AnyCase, Exact };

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

// The bytes deflated as ZipWriter::Add deflates them, ready for AddRaw: work
// that may run on any thread, apart from the archive.
ZipRawEntry DeflateEntry(const uint8_t* data, size_t size);

class ZipReader {
public:
    // Entries beyond this many are not indexed (and so not found).
    static constexpr size_t kMaxEntries = 100000;

    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Null when the file or bytes are not a readable ZIP archive. Names are
    // indexed once, exactly and by their key, so a look-up never walks them.
    static std::unique_ptr<ZipReader> OpenFile(const std::string& path, ZipNameKey key = ZipAsciiUpper);
    static std::unique_ptr<ZipReader> OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                 ZipNameKey key = ZipAsciiUpper);

    // The entries' names in archive order.
    const std::vector<std::string>& Names() const { return names_; }
    // The stored name of the entry `name` finds (its first entry of exactly
    // that name, or else the first of its key); empty when none.
    std::string Find(std::string_view name, ZipMatch match = ZipMatch::AnyCase) const;
    bool Has(std::string_view name, ZipMatch match = ZipMatch::AnyCase) const { return !Find(name, match).empty(); }
    // The whole uncompressed entry, at most max_bytes of it.
    ZipResult Read(std::string_view name, std::vector<uint8_t>& out, size_t max_bytes,
                   ZipMatch match = ZipMatch::AnyCase);
    // The entry as stored, checked by inflating it against its size and CRC;
    // at most max_bytes uncompressed.
    ZipResult ReadRaw(std::string_view name, ZipRawEntry& out, size_t max_bytes, ZipMatch match = ZipMatch::AnyCase);

private:
    struct Impl;
    explicit ZipReader(std::unique_ptr<Impl> impl, ZipNameKey key);
    void Index();
    // The entry's position in names_, or names_.size().
    size_t Position(std::string_view name, ZipMatch match) const;
    // What a read needs of the entry it goes to.
    struct CheckedEntry {
        uint64_t size = 0;    // uncompressed, as declared
        uint64_t stored = 0;  // compressed, as declared
        uint32_t crc = 0;
    };
    // Goes to the entry `name` finds, refusing what every read refuses: no
    // such entry, unreadable information, encryption, a method other than
    // stored or deflate, and a declared size beyond max_bytes.
    ZipResult GoToChecked(std::string_view name, ZipMatch match, size_t max_bytes, CheckedEntry& entry);
    std::unique_ptr<Impl> impl_;
    ZipNameKey key_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, size_t> exact_, keyed_;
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

/*
 * Reads and writes zip archives through minizip, on disk or in memory, with limits on how much an
 * entry may yield. MemFile and its callbacks let minizip treat a byte vector as a file. ZipReader
 * indexes the entry names on opening; Read and ReadRaw then go through GoToChecked, which moves
 * minizip's single cursor, so calls on one reader must not overlap. ZipWriter appends entries with
 * Add or AddRaw until Finish writes the directory. A ZipRawEntry from ReadRaw or DeflateEntry can
 * go to AddRaw without being compressed again.
 */
#include "platform/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include <unzip.h>
#include <zip.h>

namespace {

// --- minizip over bytes in memory ---------------------------------------------

// The stream minizip reads or writes. A reader's bytes are shared and never
// changed; a writer's grow as minizip writes (it also seeks back to patch
// local headers).
struct MemFile {
    // A reader sets in and a writer sets out. One of them must be set before a callback runs,
    // because Size falls back to out.
    const std::vector<uint8_t>* in = nullptr;
    std::vector<uint8_t>* out = nullptr;
    uint64_t pos = 0;
    bool error = false;

    size_t Size() const { return in ? in->size() : out->size(); }
};

// Nothing is opened: file is the MemFile pointer given to unzOpen2_64 or zipOpen2_64, and
// returning it makes it the stream of the other callbacks.
voidpf ZCALLBACK MemOpen(voidpf, const void* file, int) { return const_cast<void*>(file); }

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* f = static_cast<MemFile*>(stream);
    const size_t total = f->Size();
    // Reading at the end yields 0 bytes, and this test keeps the subtraction below from wrapping.
    if (f->pos >= total) return 0;
    const size_t n = std::min<uint64_t>(size, total - f->pos);
    const uint8_t* src = f->in ? f->in->data() : f->out->data();
    std::memcpy(buf, src + f->pos, n);
    f->pos += n;
    return uLong(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* f = static_cast<MemFile*>(stream);
    if (!f->out) {
        // A reader's bytes are const, so a write fails and leaves a mark for MemError to report.
        f->error = true;
        return 0;
    }
    // Writes may overlap what is there. With 100 bytes held, 12 written at 14 end at 26 and
    // replace in place; 12 written at 96 end at 108 and grow the vector by 8.
    const uint64_t end = f->pos + size;
    if (end > f->out->size()) f->out->resize(size_t(end));
    if (size) std::memcpy(f->out->data() + f->pos, buf, size);
    f->pos = end;
    return size;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemFile*>(stream)->pos; }

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* f = static_cast<MemFile*>(stream);
    uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = f->pos; break;
        case ZLIB_FILEFUNC_SEEK_END: base = f->Size(); break;
        default: return -1;
    }
    // Offsets are unsigned: a wrap past 2^64 is as much an error as a seek past the end.
    if (offset > UINT64_MAX - base || base + offset > f->Size()) return -1;
    f->pos = base + offset;
    return 0;
}

// Nothing to release: the bytes and the MemFile belong to the reader's or writer's Impl.
int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf stream) { return static_cast<MemFile*>(stream)->error ? 1 : 0; }

zlib_filefunc64_def MemFuncs() {
    zlib_filefunc64_def f{};
    f.zopen64_file = MemOpen;
    f.zread_file = MemRead;
    f.zwrite_file = MemWrite;
    f.ztell64_file = MemTell;
    f.zseek64_file = MemSeek;
    f.zclose_file = MemClose;
    f.zerror_file = MemError;
    return f;
}

// Other bytes pass unchanged, so the result does not depend on the locale and UTF-8 sequences stay
// whole.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

constexpr size_t kChunk = 64 * 1024;
constexpr size_t kFirstRead = 4096;

zip_fileinfo DatedNow() {
    zip_fileinfo zi{};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    zi.tmz_date.tm_sec = uInt(tm.tm_sec);
    zi.tmz_date.tm_min = uInt(tm.tm_min);
    zi.tmz_date.tm_hour = uInt(tm.tm_hour);
    zi.tmz_date.tm_mday = uInt(tm.tm_mday);
    zi.tmz_date.tm_mon = uInt(tm.tm_mon);
    // tm_year counts from 1900 and minizip is given the full year; months run from 0 in both
    // structures.
    zi.tmz_date.tm_year = uInt(tm.tm_year + 1900);
    return zi;
}

// Names minizip can store as they are: it writes the length in 16 bits and
// takes the name up to its first NUL.
bool StorableName(const std::string& name) {
    return !name.empty() && name.size() <= 0xFFFF && name.find('\0') == std::string::npos;
}

// Inflates (or, for stored data, just reads) the raw entry, counting its bytes
// and checking them against the size and CRC it declares.
ZipResult CheckRawEntry(const ZipRawEntry& e, size_t max_bytes) {
    // Method 0 is stored data, so the entry's bytes are the content and their number must equal
    // the declared size.
    if (e.method == 0) {
        if (e.data.size() > max_bytes) return ZipResult::TooLarge;
        const uLong crc = crc32_z(crc32(0, nullptr, 0), e.data.data(), e.data.size());
        return (e.data.size() == e.size && crc == e.crc) ? ZipResult::Ok : ZipResult::Corrupt;
    }
    z_stream zs{};
    // Negative window bits mean raw deflate without a zlib header, the form zip entries hold.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return ZipResult::Corrupt;
    std::vector<uint8_t> buf(kChunk);
    uLong crc = crc32(0, nullptr, 0);
    uint64_t total = 0;
    zs.next_in = const_cast<Bytef*>(e.data.data());
    // Stays Corrupt unless the limit is passed or the stream reaches its proper end.
    ZipResult result = ZipResult::Corrupt;
    size_t left = e.data.size();
    int rc = Z_OK;
    while (rc == Z_OK) {
        // avail_in is 32 bits wide, so input is fed in pieces of at most 1 GiB. next_in is not
        // touched here because inflate advances it and the data is contiguous.
        if (zs.avail_in == 0 && left > 0) {
            zs.avail_in = uInt(std::min<size_t>(left, 1u << 30));
            left -= zs.avail_in;
        }
        zs.next_out = buf.data();
        zs.avail_out = uInt(buf.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        const size_t got = buf.size() - zs.avail_out;
        total += got;
        // Tested after each buffer of output, which is then overwritten. A small entry that
        // inflates enormously therefore costs one 64 KiB buffer and stops soon after the limit.
        if (total > max_bytes) {
            result = ZipResult::TooLarge;
            break;
        }
        crc = crc32_z(crc, buf.data(), got);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && left == 0) break;  // the data ended early
        // Z_BUF_ERROR just means no progress was possible this time; with input still to feed, the
        // loop goes on.
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    if (rc == Z_STREAM_END) result = (total == e.size && crc == e.crc) ? ZipResult::Ok : ZipResult::Corrupt;
    inflateEnd(&zs);
    return result;
}

// The open entry's bytes, at most max_bytes of them. Grown as bytes arrive,
// never by what the entry declares: a page first, doubling up to kChunk while
// reads fill it, so the many small entries of a library touch little memory.
ZipResult ReadOpenEntry(unzFile uf, std::vector<uint8_t>& out, size_t max_bytes) {
    size_t step = kFirstRead;
    for (;;) {
        const size_t at = out.size();
        out.resize(at + step);
        const int got = unzReadCurrentFile(uf, out.data() + at, unsigned(step));
        // The vector was enlarged to give minizip room and is cut back to what arrived; an error
        // code counts as 0 bytes.
        out.resize(at + size_t(std::max(got, 0)));
        if (got < 0) return ZipResult::Corrupt;
        if (got == 0) return ZipResult::Ok;
        // Tested after appending, so out may briefly exceed the limit by up to one step. The
        // callers empty it on failure.
        if (out.size() > max_bytes) return ZipResult::TooLarge;
        // A 10000-byte entry is read as 4096, then 5904 of a possible 8192, then 0, which ends the
        // loop. Longer entries reach 65536-byte steps after four full reads.
        if (size_t(got) == step) step = std::min(step * 2, kChunk);
    }
}

}  // namespace

std::string ZipAsciiUpper(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

ZipRawEntry DeflateEntry(const uint8_t* data, size_t size) {
    ZipRawEntry e;
    e.method = Z_DEFLATED;
    e.level = Z_DEFAULT_COMPRESSION;
    e.size = size;
    // Taken over the uncompressed bytes, as zip requires and as CheckRawEntry compares it.
    e.crc = uint32_t(crc32_z(crc32(0, nullptr, 0), data, size));
    // minizip's parameters, so the stored bytes are the ones Add would store.
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst case, so a single Z_FINISH call can complete the stream; the
    // vector is cut to the real length afterwards.
    e.data.resize(deflateBound(&zs, uLong(size)));
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    zs.next_out = e.data.data();
    zs.avail_out = uInt(e.data.size());
    const int rc = deflate(&zs, Z_FINISH);
    e.data.resize(zs.total_out);
    deflateEnd(&zs);
    // A failure is returned as a default entry without data.
    if (rc != Z_STREAM_END || size > UINT32_MAX) return {};
    return e;
}

// --- reading ---------------------------------------------------------------------

struct ZipReader::Impl {
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // kept alive for minizip
    // minizip keeps a pointer to this, so it lives in the heap-allocated Impl, whose address stays
    // the same when its unique_ptr moves. Archives opened by path leave it unused.
    MemFile file;
    unzFile uf = nullptr;
    // Runs parallel to names_: one index serves both.
    std::vector<unz64_file_pos> positions;
};

ZipReader::ZipReader(std::unique_ptr<Impl> impl, ZipNameKey key)
    : impl_(std::move(impl)), key_(key ? key : ZipAsciiUpper) {}

ZipReader::~ZipReader() {
    // This runs before the members are destroyed, so minizip closes while its stream and bytes
    // still exist.
    if (impl_ && impl_->uf) unzClose(impl_->uf);
}

void ZipReader::Index() {
    unzFile uf = impl_->uf;
    // A zip name length has 16 bits, so 65535 characters is the longest name and fits.
    std::vector<char> name(0x10000 + 1);
    // An error or the entry cap ends the walk, and the entries indexed so far stay usable.
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK && names_.size() < kMaxEntries; rc = unzGoToNextFile(uf)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(uf, &info, name.data(), uLong(name.size() - 1), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            break;
        unz64_file_pos pos{};
        if (unzGetFilePos64(uf, &pos) != UNZ_OK) break;
        // The length comes from the header, not from a terminating NUL.
        names_.emplace_back(name.data(), std::min<size_t>(info.size_filename, name.size() - 1));
        impl_->positions.push_back(pos);
        // The first entry of a name (and of a key) is the one found.
        exact_.emplace(names_.back(), names_.size() - 1);
        keyed_.emplace(key_(names_.back()), names_.size() - 1);
    }
}

std::unique_ptr<ZipReader> ZipReader::OpenFile(const std::string& path, ZipNameKey key) {
    unzFile uf = unzOpen64(path.c_str());
    if (!uf) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->uf = uf;
    std::unique_ptr<ZipReader> reader(new ZipReader(std::move(impl), key));
    reader->Index();
    return reader;
}

std::unique_ptr<ZipReader> ZipReader::OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                 ZipNameKey key) {
    if (!bytes) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    impl->file.in = impl->bytes.get();
    // minizip copies this table when opening, so it may be a local.
    zlib_filefunc64_def funcs = MemFuncs();
    impl->uf = unzOpen2_64(&impl->file, &funcs);
    if (!impl->uf) return nullptr;
    std::unique_ptr<ZipReader> reader(new ZipReader(std::move(impl), key));
    reader->Index();
    return reader;
}

size_t ZipReader::Position(std::string_view name, ZipMatch match) const {
    // An exact name goes before a keyed one. With "A.txt" then "a.txt" and the default key,
    // "a.txt" finds the second, while "a.TXT" under AnyCase finds the first.
    if (auto it = exact_.find(std::string(name)); it != exact_.end()) return it->second;
    if (match == ZipMatch::AnyCase)
        if (auto it = keyed_.find(key_(name)); it != keyed_.end()) return it->second;
    // One past the last index stands for "not found"; callers test for it.
    return names_.size();
}

std::string ZipReader::Find(std::string_view name, ZipMatch match) const {
    const size_t at = Position(name, match);
    return at < names_.size() ? names_[at] : std::string();
}

ZipResult ZipReader::GoToChecked(std::string_view name, ZipMatch match, size_t max_bytes, CheckedEntry& entry) {
    const size_t at = Position(name, match);
    if (at >= names_.size() || unzGoToFilePos64(impl_->uf, &impl_->positions[at]) != UNZ_OK)
        return ZipResult::Missing;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(impl_->uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return ZipResult::Corrupt;
    // Flag bit 0 marks an encrypted entry. Those, and methods other than stored and deflate, are
    // reported as Corrupt.
    if ((info.flag & 1) || (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
        return ZipResult::Corrupt;
    // Refuses by the declared size before anything is decompressed. Since a declaration can be
    // false, ReadOpenEntry counts the real bytes as well.
    if (info.uncompressed_size > max_bytes) return ZipResult::TooLarge;
    entry = {info.uncompressed_size, info.compressed_size, uint32_t(info.crc)};
    return ZipResult::Ok;
}

ZipResult ZipReader::Read(std::string_view name, std::vector<uint8_t>& out, size_t max_bytes, ZipMatch match) {
    out.clear();
    CheckedEntry entry;
    if (const ZipResult checked = GoToChecked(name, match, max_bytes, entry); checked != ZipResult::Ok)
        return checked;
    if (unzOpenCurrentFile(impl_->uf) != UNZ_OK) return ZipResult::Corrupt;
    ZipResult result = ReadOpenEntry(impl_->uf, out, max_bytes);
    // minizip compares the CRC on closing, once the entry has been read to its end, so this result
    // is part of the check.
    const int closed = unzCloseCurrentFile(impl_->uf);
    if (result == ZipResult::Ok && (closed != UNZ_OK || out.size() != entry.size)) result = ZipResult::Corrupt;
    if (result != ZipResult::Ok) out.clear();
    return result;
}

ZipResult ZipReader::ReadRaw(std::string_view name, ZipRawEntry& out, size_t max_bytes, ZipMatch match) {
    out = {};
    CheckedEntry entry;
    if (const ZipResult checked = GoToChecked(name, match, max_bytes, entry); checked != ZipResult::Ok)
        return checked;
    // Deflate can grow incompressible data by a few bytes per block.
    const uint64_t max_stored = uint64_t(max_bytes) + max_bytes / 100 + 1024;
    // A max_bytes of 1000000 allows 1011024 stored bytes.
    if (entry.stored > max_stored) return ZipResult::TooLarge;
    int method = 0, level = 0;
    // The final 1 asks for raw mode: the bytes come out still compressed, with the method and
    // level that AddRaw needs to write them again.
    if (unzOpenCurrentFile2(impl_->uf, &method, &level, 1) != UNZ_OK) return ZipResult::Corrupt;
    ZipResult result = ReadOpenEntry(impl_->uf, out.data, size_t(std::min<uint64_t>(max_stored, SIZE_MAX)));
    unzCloseCurrentFile(impl_->uf);
    if (result == ZipResult::Ok && out.data.size() != entry.stored) result = ZipResult::Corrupt;
    out.method = method;
    out.level = level;
    out.crc = entry.crc;
    out.size = entry.size;
    // In raw mode minizip does not compare the CRC, so the entry is inflated here once to prove
    // its size and CRC; the inflated bytes are dropped.
    if (result == ZipResult::Ok) result = CheckRawEntry(out, max_bytes);
    if (result != ZipResult::Ok) out = {};
    return result;
}

// --- writing ---------------------------------------------------------------------

struct ZipWriter::Impl {
    std::vector<uint8_t> bytes;
    MemFile file;
    zipFile zf = nullptr;
};

ZipWriter::ZipWriter() : impl_(std::make_unique<Impl>()) {
    // Both sides live in the same Impl, so the pointer holds as long as minizip can write through
    // it.
    impl_->file.out = &impl_->bytes;
    zlib_filefunc64_def funcs = MemFuncs();
    impl_->zf = zipOpen2_64(&impl_->file, APPEND_STATUS_CREATE, nullptr, &funcs);
    ok_ = impl_->zf != nullptr;
}

ZipWriter::~ZipWriter() {
    // Closes an archive that Finish did not. zipClose still writes into bytes, so it must run
    // before impl_ goes.
    if (impl_->zf) zipClose(impl_->zf, nullptr);
}

namespace {
bool WriteAll(zipFile zf, const uint8_t* p, size_t size) {
    while (size > 0) {
        // minizip takes a 32-bit count, so 3 GiB goes out in three calls.
        const unsigned n = unsigned(std::min<size_t>(size, 1u << 30));
        if (zipWriteInFileInZip(zf, p, n) != ZIP_OK) return false;
        p += n;
        size -= n;
    }
    return true;
}
}  // namespace

bool ZipWriter::Add(const std::string& name, const void* data, size_t size) {
    // ok_ is sticky: after one failed entry, later calls to Add, AddRaw and Finish return false
    // too.
    if (!ok_ || !StorableName(name)) return ok_ = false;
    const zip_fileinfo zi = DatedNow();
    // Must be known before the local header is written. 0xFFFFFFFF itself is zip's marker for a
    // size held in the zip64 field, hence >=.
    const int zip64 = size >= 0xFFFFFFFFu ? 1 : 0;
    if (zipOpenNewFileInZip64(impl_->zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK)
        return ok_ = false;
    const bool wrote = WriteAll(impl_->zf, static_cast<const uint8_t*>(data), size);
    // The entry is closed even after a failed write, so that minizip is not left with it open.
    const bool closed = zipCloseFileInZip(impl_->zf) == ZIP_OK;
    return ok_ = wrote && closed;
}

bool ZipWriter::AddRaw(const std::string& name, const ZipRawEntry& entry) {
    if (!ok_ || !StorableName(name)) return ok_ = false;
    const zip_fileinfo zi = DatedNow();
    const int zip64 = (entry.size >= 0xFFFFFFFFu || entry.data.size() >= 0xFFFFFFFFu) ? 1 : 0;
    if (zipOpenNewFileInZip2_64(impl_->zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, entry.method,
                                entry.level, 1, zip64) != ZIP_OK)
        return ok_ = false;
    const bool wrote = WriteAll(impl_->zf, entry.data.data(), entry.data.size());
    // In raw mode minizip sees just compressed bytes, so the original size and CRC must be
    // supplied here from the entry.
    const bool closed = zipCloseFileInZipRaw64(impl_->zf, entry.size, entry.crc) == ZIP_OK;
    return ok_ = wrote && closed;
}

bool ZipWriter::Finish() {
    if (!impl_->zf) return false;
    const bool closed = zipClose(impl_->zf, nullptr) == ZIP_OK;
    // Keeps the destructor from closing twice and makes a second Finish return false.
    impl_->zf = nullptr;
    ok_ = ok_ && closed && !impl_->file.error;
    return ok_;
}

// Refers to the writer's own vector, so it lasts as long as the writer. The archive is complete
// after Finish, because zipClose writes the central directory.
const std::vector<uint8_t>& ZipWriter::Bytes() const { return impl_->bytes; }

// ZIP archives: entries found by name in any case, byte caps that hold
// whatever an entry declares, sizes and CRCs checked against what was read,
// and entries copied unchanged from one archive to another.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/zip_archive.h"
#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Finish must come before Bytes, as it completes the archive. The result is shared because the
// reader takes a shared pointer to the memory it reads.
std::shared_ptr<const Bytes> Archive(const std::vector<std::pair<std::string, Bytes>>& entries) {
    ZipWriter zip;
    for (const auto& [name, bytes] : entries) EXPECT_TRUE(zip.Add(name, bytes)) << name;
    EXPECT_TRUE(zip.Finish());
    return std::make_shared<const Bytes>(zip.Bytes());
}

Bytes Repeated(size_t n) {
    Bytes b(n);
    // The i / 251 term shifts the pattern as it goes on; without it the bytes would repeat every
    // 256. Byte 0 is 0 but byte 256 is 1793 mod 256 = 1, so a block read twice or out of place is
    // noticed.
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + i / 251);
    return b;
}

// Offsets of the first local header's and central header's fields (ZIP format).
size_t Find32(const Bytes& b, uint32_t signature) {
    // Adding 4 on the left avoids a wrapped subtraction when there are fewer than 4 bytes. The
    // value is read in the host's byte order, which is ZIP's own on little-endian machines.
    for (size_t i = 0; i + 4 <= b.size(); ++i) {
        uint32_t v;
        std::memcpy(&v, &b[i], 4);
        if (v == signature) return i;
    }
    return std::string::npos;
}
// Overwrites four bytes in place without a bounds check, so the caller must pass an offset inside
// the archive.
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

TEST(ZipArchive, EntriesAreFoundByNameInAnyCase) {
    const Bytes xml = Text("<EFFECTS/>");
    const Bytes png = Repeated(5000);
    auto bytes = Archive({{"Shapes/Flare.png", png}, {"data.xml", xml}, {"DATA.XML", Text("second")}});
    auto zip = ZipReader::OpenMemory(bytes);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->Names(), (std::vector<std::string>{"Shapes/Flare.png", "data.xml", "DATA.XML"}));

    Bytes out;
    EXPECT_EQ(zip->Read("shapes/flare.PNG", out, 1 << 20), ZipResult::Ok);
    EXPECT_EQ(out, png);
    // An exact match wins over an earlier entry of the same name in another case.
    EXPECT_EQ(zip->Read("DATA.XML", out, 1 << 20), ZipResult::Ok);
    EXPECT_EQ(out, Text("second"));
    // No entry is spelt this way, so the first one that matches without regard to case wins:
    // "data.xml", not "DATA.XML".
    EXPECT_EQ(zip->Read("Data.Xml", out, 1 << 20), ZipResult::Ok);
    EXPECT_EQ(out, xml);
    EXPECT_EQ(zip->Read("Data.Xml", out, 1 << 20, ZipMatch::Exact), ZipResult::Missing);
    // The folder is part of the name, so the bare file name does not match.
    EXPECT_EQ(zip->Read("flare.png", out, 1 << 20), ZipResult::Missing);

    // The same archive read from a file.
    TempWorkingFolder dir("ve_zip");
    // The temporary stream closes here, so the file is complete before it is opened for reading.
    std::ofstream("lib.eff", std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto from_file = ZipReader::OpenFile("lib.eff");
    ASSERT_TRUE(from_file);
    EXPECT_EQ(from_file->Read("SHAPES/FLARE.PNG", out, 1 << 20), ZipResult::Ok);
    EXPECT_EQ(out, png);
}

TEST(ZipArchive, WhatIsNotAnArchiveDoesNotOpen) {
    EXPECT_FALSE(ZipReader::OpenMemory(std::make_shared<const Bytes>(Text("just some text, not a zip"))));
    EXPECT_FALSE(ZipReader::OpenMemory(std::make_shared<const Bytes>()));
    EXPECT_FALSE(ZipReader::OpenFile("/no/such/file.eff"));
}

TEST(ZipArchive, DamagedAndOversizedEntriesAreRefused) {
    const Bytes payload = Repeated(100000);
    // The vector is copied out, because the shared archive is gone at the end of this statement.
    const Bytes good = *Archive({{"data.xml", payload}});
    const size_t local = Find32(good, 0x04034b50), central = Find32(good, 0x02014b50);
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);

    struct Case {
        const char* what;
        Bytes archive;
        size_t cap;
        ZipResult expect;
    };
    Bytes flipped = good;
    // A local header has 30 fixed bytes, followed by the 8 letters of "data.xml". Another 200
    // bytes on lies well within the data, past the names and sizes.
    flipped[local + 30 + 8 + 200] ^= 0x55;  // inside the compressed data
    Bytes smaller = good;                   // declares fewer bytes than the data inflates to
    // The uncompressed size is stored twice, at offset 22 of the local header and 24 of the
    // central one. Both are changed alike, so the mismatch is with the data and not between the
    // headers.
    Put32(smaller, local + 22, 1000);
    Put32(smaller, central + 24, 1000);
    Bytes larger = good;  // declares more bytes than there are
    Put32(larger, local + 22, 200000);
    Put32(larger, central + 24, 200000);
    Bytes huge = good;  // declares a gigabyte
    Put32(huge, local + 22, 1u << 30);
    Put32(huge, central + 24, 1u << 30);
    const Case cases[] = {
        {"intact", good, 1 << 20, ZipResult::Ok},
        {"a flipped byte", flipped, 1 << 20, ZipResult::Corrupt},
        {"a declared size below the data", smaller, 1 << 20, ZipResult::Corrupt},
        {"a declared size above the data", larger, 1 << 20, ZipResult::Corrupt},
        {"a declared size above the cap", huge, 1 << 20, ZipResult::TooLarge},
        {"data above the cap", good, 50000, ZipResult::TooLarge},
    };
    for (const Case& c : cases) {
        auto zip = ZipReader::OpenMemory(std::make_shared<const Bytes>(c.archive));
        // Damage inside an entry doesn't stop the archive from opening; it shows when that entry
        // is read.
        ASSERT_TRUE(zip) << c.what;
        Bytes out;
        EXPECT_EQ(zip->Read("data.xml", out, c.cap), c.expect) << c.what;
        ZipRawEntry raw;
        // A raw read returns the compressed bytes but must reach the same verdict, so damage can't
        // be carried into another archive by copying.
        EXPECT_EQ(zip->ReadRaw("data.xml", raw, c.cap), c.expect) << c.what << " (raw)";
        if (c.expect != ZipResult::Ok) {
            EXPECT_TRUE(out.empty()) << c.what;
            EXPECT_TRUE(raw.data.empty()) << c.what;
        }
    }
}

TEST(ZipArchive, EntriesOfAnySizeReadWholeWithinTheirCap) {
    // Around the reader's steps (a page, doubling to 64 KB) and across several of them.
    for (const size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(12288),
                              size_t(65536), size_t(65537), size_t(300001)}) {
        SCOPED_TRACE(size);
        const Bytes payload = Repeated(size);
        auto zip = ZipReader::OpenMemory(Archive({{"a.bin", payload}, {"b.bin", Text("next")}}));
        ASSERT_TRUE(zip);
        Bytes out;
        // The cap is inclusive: an entry of exactly that size is read, and an empty entry passes
        // with a cap of 0.
        EXPECT_EQ(zip->Read("a.bin", out, size), ZipResult::Ok);
        EXPECT_EQ(out, payload);
        ZipRawEntry raw;
        EXPECT_EQ(zip->ReadRaw("a.bin", raw, size), ZipResult::Ok);
        EXPECT_EQ(raw.size, size);
        // For size 0, size - 1 would wrap to the largest size_t and the cap would refuse nothing.
        if (size > 0) {
            EXPECT_EQ(zip->Read("a.bin", out, size - 1), ZipResult::TooLarge);
            EXPECT_TRUE(out.empty());
        }
        // The refused read just before must not disturb the reader, so the next entry still comes
        // out whole.
        EXPECT_EQ(zip->Read("b.bin", out, 4), ZipResult::Ok);
        EXPECT_EQ(out, Text("next"));
    }
}

TEST(ZipArchive, RawEntriesCopyUnchanged) {
    const Bytes png = Repeated(70000);
    auto source = ZipReader::OpenMemory(Archive({{"a.png", png}, {"tmp", Text("\x01")}}));
    ASSERT_TRUE(source);
    ZipRawEntry raw;
    ASSERT_EQ(source->ReadRaw("A.PNG", raw, 1 << 20), ZipResult::Ok);
    // Method 8 is deflate. The size is that of the unpacked data, 70000, not of the stored bytes.
    EXPECT_EQ(raw.method, 8);
    EXPECT_EQ(raw.size, png.size());

    ZipWriter copy;
    // The name is given anew, so an entry can be renamed while its data, CRC and method are
    // carried over.
    ASSERT_TRUE(copy.AddRaw("b.png", raw));
    ASSERT_TRUE(copy.Finish());
    auto target = ZipReader::OpenMemory(std::make_shared<const Bytes>(copy.Bytes()));
    ASSERT_TRUE(target);
    ZipRawEntry again;
    ASSERT_EQ(target->ReadRaw("b.png", again, 1 << 20), ZipResult::Ok);
    EXPECT_EQ(again.data, raw.data);  // the stored bytes, not a new compression
    Bytes out;
    ASSERT_EQ(target->Read("b.png", out, 1 << 20), ZipResult::Ok);
    EXPECT_EQ(out, png);

    // Deflated apart from the archive, the bytes are those Add stores.
    const ZipRawEntry deflated = DeflateEntry(png.data(), png.size());
    EXPECT_EQ(deflated.data, raw.data);
    EXPECT_EQ(deflated.crc, raw.crc);
    EXPECT_EQ(deflated.size, raw.size);
    EXPECT_EQ(deflated.method, raw.method);
}

TEST(ZipArchive, NamesMinizipCannotStoreFailTheArchive) {
    ZipWriter zip;
    // The explicit length keeps the zero byte in the name. As a C string it would end there and
    // the entry would be stored as "a".
    EXPECT_FALSE(zip.Add(std::string("a\0b", 3), Text("x")));
    EXPECT_FALSE(zip.ok());
    // One failed Add marks the whole writer as failed, so Finish can't deliver an archive that
    // lacks an entry.
    EXPECT_FALSE(zip.Finish());
    ZipWriter longer;
    // ZIP stores the name length in 16 bits, so 65535 is the longest it can hold and 70000 doesn't
    // fit.
    EXPECT_FALSE(longer.Add(std::string(70000, 'a'), Text("x")));
    EXPECT_FALSE(longer.Finish());
}

}  // namespace

#include "document/working_file.h"

#include <filesystem>
#include <system_error>

#include "document/library_files.h"
#include "platform/files.h"
#include "platform/image_gate.h"
#include "platform/zip_archive.h"

namespace {

bool MakeWorkingFolder() {
    std::error_code ec;
    std::filesystem::create_directories(kWorkingFolder, ec);
    return std::filesystem::is_directory(kWorkingFolder, ec);
}

bool Save(const std::vector<uint8_t>& bytes) {
    return MakeWorkingFolder() && WriteFileAtomic(kWorkingFile, bytes.data(), bytes.size());
}

// Entries of the working file are copies of library entries: none is larger
// than the largest picture or "data.xml" a library may hold.
constexpr size_t kMaxWorkingEntryBytes = kMaxImageFileBytes > kMaxDataXmlBytes ? kMaxImageFileBytes : kMaxDataXmlBytes;

}  // namespace

bool CreateWorkingFile() {
    ZipWriter zip;
    const uint8_t one[4] = {1, 0, 0, 0};
    zip.Add("tmp", one, sizeof one);
    if (!zip.Finish() || !Save(zip.Bytes())) {
        std::error_code ec;
        std::filesystem::remove(kWorkingFile, ec);
        return false;
    }
    return true;
}

bool ReplaceWorkingFile(const std::vector<uint8_t>& bytes) {
    if (Save(bytes)) return true;
    std::error_code ec;
    std::filesystem::remove(kWorkingFile, ec);
    return false;
}

void AddShapeToWorkingFile(TAnimImage& shape) {
    std::unique_ptr<ZipReader> old = ZipReader::OpenFile(kWorkingFile, EntryKey);
    if (!old) return;
    if (old->Has(shape.name)) {
        // An older picture of the same name is there: the next save encodes this one.
        shape.freshsave = 1;
        shape.workingname.clear();
        return;
    }
    const std::vector<uint8_t> png = PixmapToPngBank(shape.original);
    if (png.empty()) return;
    // The archive is written anew beside the old one (its entries copied as
    // stored), so a failure leaves the old working file whole.
    ZipWriter zip;
    for (const std::string& name : old->Names()) {
        ZipRawEntry raw;
        if (old->ReadRaw(name, raw, kMaxWorkingEntryBytes, ZipMatch::Exact) == ZipResult::Ok) zip.AddRaw(name, raw);
    }
    old.reset();
    zip.Add(shape.name, png);
    if (zip.Finish() && Save(zip.Bytes())) shape.workingname = shape.name;
}

/*
 * Encodes PNG, TGA and JPEG pictures in memory and then writes the bytes in one call, while VPA
 * goes to its own saver with the frame size and count. GIF and None write nothing and give false.
 */
#include "export/export_writers.h"

#include <vector>

#include "document/anim_shape_file.h"
#include "platform/files.h"
#include "platform/image_writers.h"

bool WriteExportPicture(const std::string& path, ExportWriter writer, const Pixmap& pixmap, bool sheet,
                        int framewidth, int frameheight, int framecount) {
    std::vector<uint8_t> bytes;
    switch (writer) {
        case ExportWriter::PNG: bytes = EncodeImageFile(pixmap, ImageFileType::PNG); break;
        case ExportWriter::TGA: bytes = EncodeImageFile(pixmap, ImageFileType::TGA); break;
        case ExportWriter::JPEG:
            bytes = EncodeImageFile(pixmap, ImageFileType::JPEG, sheet ? kJpegQualitySuperb : 0);
            break;
        case ExportWriter::VPA: return SaveAnimationShapeFile(path, pixmap, framewidth, frameheight, framecount);
        case ExportWriter::GIF:
        case ExportWriter::None: return false;
    }
    // An encoder that yields no bytes stops here, so a file already at the path is not replaced by
    // an empty one.
    return !bytes.empty() && WriteFileAtomic(path, bytes.data(), bytes.size());
}

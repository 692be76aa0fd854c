#pragma once
// Library files in tests: a temporary working folder (so "tmp/" is the
// test's own), a message sink that records what the document said, shapes of
// one colour, and archives read back entry by entry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/editor_shapes.h"
#include "document/library_files.h"
#include "document/ports.h"
#include "engine/error_image.h"
#include "platform/files.h"
#include "platform/zip_archive.h"
#include "support/child_process.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"
#include "document_fixture.h"

// The one message text shown since the last call ("" when none); more than one fails.
inline std::string TakeMessage(ScriptedPrompts& prompts) {
    const std::vector<ScriptedPrompts::Asked> shown = prompts.Messages();
    EXPECT_LE(shown.size(), 1u);
    std::erase_if(prompts.asked,
                  [](const ScriptedPrompts::Asked& a) { return a.kind == ScriptedPrompts::Kind::Message; });
    return shown.empty() ? "" : shown.back().text;
}

class LibraryFilesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        ASSERT_TRUE(dir_.ok());
        SetPrompts(&messages_);
        SetErrorImage(SolidShape("error", 8, 8, 1, 0xFFFF00FF));
    }
    void TearDown() override {
        ResetPrompts();
        ResetErrorImage();
        DocumentTest::TearDown();
    }

    // A shape as the editor makes one: a w x h sheet of `frames` frames in a
    // row, each frame of one colour (argb, then shifted per frame).
    static TAnimImagePtr SolidShape(const std::string& name, int w, int h, int frames, uint32_t argb,
                                    const std::string& option = "FULLCOLOUR") {
        Pixmap sheet(w * frames, h);
        for (int f = 0; f < frames; ++f) {
            Pixmap frame = sheet.Window(f * w, 0, w, h);
            frame.Clear(argb + uint32_t(f) * 0x00101010u);
            // A transparent border, so that the measured radius is not the corner's.
            for (int i = 0; i < w; ++i) frame.WritePixel(i, 0, 0);
        }
        TAnimImagePtr s = LoadEditorShape(sheet, float(w), float(h), frames, 1, option);
        if (s) s->name = s->url = name;
        return s;
    }

    static std::vector<uint8_t> Entry(const std::string& archive, const std::string& name) {
        std::vector<uint8_t> out;
        auto zip = ZipReader::OpenFile(archive);
        if (zip) zip->Read(name, out, size_t(1) << 30, ZipMatch::Exact);
        return out;
    }
    static std::vector<std::string> EntryNames(const std::string& archive) {
        auto zip = ZipReader::OpenFile(archive);
        return zip ? zip->Names() : std::vector<std::string>{};
    }
    static std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

    // Writes an archive of the given entries at the path.
    static void WriteArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
        ZipWriter zip;
        for (const auto& [name, bytes] : entries) zip.Add(name, bytes.data(), bytes.size());
        ASSERT_TRUE(zip.Finish());
        ASSERT_TRUE(WriteFileAtomic(path, zip.Bytes().data(), zip.Bytes().size()));
    }
    static std::string Png(int w, int h, uint32_t argb) {
        Pixmap p(w, h);
        p.Clear(argb);
        const std::vector<uint8_t> png = p.EncodePNG();
        return std::string(png.begin(), png.end());
    }

    TempWorkingFolder dir_{"ve_library"};
    ScriptedPrompts messages_;
};


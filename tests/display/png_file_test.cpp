// Screenshots as PNG files: what is written reads back the same; a path that cannot be written
// is one error line and leaves nothing; a file that is no PNG is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/display/png_file.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks the PNG writer and reader against real files in a temporary folder that belongs to each
// test. A small picture makes the round trip through both, and the two failure tests check the
// return value together with the reported error. The fixture's log holds the writer's error, while
// the reader hands its own back through a string.
class PngFile : public rwtest::EngineTest {
protected:
    // Must stay declared before folder, which is initialised from it.
    rwtest::TempFolder temp_{"rw-png"};
    const fs::path folder = temp_.path();
};

TEST_F(PngFile, WhatIsWrittenReadsBackPixelForPixel) {
    engine::Framebuffer picture(5, 3);
    // Every pixel differs from the others, and alpha is never a constant: (4, 2) holds {200, 200,
    // 7, 251}. Swapped axes or a dropped alpha would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.at(x, y) = {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7,
                                static_cast<uint8_t>(255 - x)};
    const std::string path = (folder / "shot.png").string();
    ASSERT_TRUE(engine::WritePng(path, picture));
    engine::Framebuffer back;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(path, back, error)) << error;
    ASSERT_EQ(back.width(), 5);
    ASSERT_EQ(back.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back.at(x, y), picture.at(x, y)) << x << ", " << y;
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(PngFile, AnUnwritablePathIsOneErrorAndLeavesNoFile) {
    engine::Framebuffer picture(4, 4);
    const fs::path path = folder / "missing" / "shot.png";
    EXPECT_FALSE(engine::WritePng(path.string(), picture));
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(PngFile, AFileThatIsNoPngIsRefused) {
    const fs::path path = folder / "not.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadPng opens the file.
    std::ofstream(path) << "GIF89a and then some";
    engine::Framebuffer picture;
    std::string error;
    EXPECT_FALSE(engine::ReadPng(path.string(), picture, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

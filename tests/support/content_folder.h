#pragma once
// A fresh temporary content folder that designer data is read from while the holder lives
// (tests/support/temp_folder.h); the content root goes back to "content" when it goes. Suites
// using it link engine_data.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/content.h"
#include "tests/support/temp_folder.h"

namespace rwtest {

class ContentFolder {
public:
    explicit ContentFolder(std::string_view prefix = "rw-content") : folder_(prefix) {
        engine::Content::SetRoot(folder_.path().string());
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;
    ~ContentFolder() { engine::Content::SetRoot("content"); }

    const std::filesystem::path& path() const { return folder_.path(); }

    // Writes <folder>/<relative>, making the folders on the way.
    void Write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = folder_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file, text);
    }

private:
    TempFolder folder_;
};

}  // namespace rwtest

#include "tests/engine/data/data_fixture.h"

#include <filesystem>
#include <fstream>

#include "engine/data/component_types.h"
#include "engine/data/content.h"
#include "engine/data/data_modules.h"
#include "engine/events/engine_ops.h"

namespace datatest {

void RegisterTestTypes() {
    engine::RegisterEngineBindableOps();
    engine::ComponentTypes::Register<Mover>("Mover");
    engine::ComponentTypes::Register<FastMover>();
    engine::ComponentTypes::Register<Marker>("Marker");
    engine::BindableOps::Register<Mover>();
    engine::ComponentTypes::Register<Carrier>("Carrier");
    engine::BindableOps::Register<Carrier>();
    engine::BindableOps::Register<GameSettings>();
    engine::RegisterFieldAssetType<GameSettings>();
    engine::RegisterFieldAssetType<Palette>();
}

void DataTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '-';
    root_ = (std::filesystem::temp_directory_path() / ("rw-data-" + name)).string();
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Content::SetRoot(root_);
    RegisterTestTypes();
}

void DataTest::TearDown() {
    std::filesystem::remove_all(root_);
    engine::Content::SetRoot("content");
}

void DataTest::Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = Path(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void DataTest::Install() {
    engine::InstallDataModules(world());
}

std::vector<std::string> DataTest::ErrorLines() const {
    return log_->Texts(engine::LogLevel::Error);
}

bool DataTest::HasError(const std::string& fragment) const {
    return log_->Contains(engine::LogLevel::Error, fragment);
}

}  // namespace datatest

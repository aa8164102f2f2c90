/*
 * Registers the test types with the engine and forwards the fixture's helpers to the temporary
 * content folder, the world and the captured log. SetUp only registers types; the data modules
 * enter the world when a test calls Install.
 */
#include "tests/engine/data/data_fixture.h"

#include "engine/data/component_types.h"
#include "engine/data/data_modules.h"
#include "engine/events/engine_ops.h"

namespace datatest {

// Runs before each test that uses the fixture, so the registrations must bear being repeated
// within one process.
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
    RegisterTestTypes();
}

void DataTest::Write(const std::string& relative, const std::string& text) {
    content_.Write(relative, text);
}

std::string DataTest::Path(const std::string& relative) const {
    return (content_.path() / relative).string();
}

// Kept apart from SetUp, so a test can write its content files before the modules are installed.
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

// The stock's stored text, byte for byte: installed games hold it under "StorageData", so the
// writer must keep giving exactly this form and the reader must keep taking it. Resource types
// are stored as their integer values, not their names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/storage.h"

namespace {

using Qorv_Rillwright::Scripts::Common::ResourceType;
using Qorv_Rillwright::Scripts::Logic::Players::Storage;

constexpr char kStoredStock[] =
    R"({"Items":[{"Type":1,"Count":12},{"Type":2,"Count":0},{"Type":3,"Count":2147483647}]})";

Storage::Data StoredStock() {
    Storage::Data data;
    data.Items = {
        {ResourceType::Wood, 12}, {ResourceType::Silver, 0}, {ResourceType::Gold, 2147483647}};
    return data;
}

TEST(StorageSaveGolden, WritesTheStoredForm) {
    EXPECT_EQ(engine::ToJson(StoredStock()), kStoredStock);
    EXPECT_EQ(engine::ToJson(Storage::DefaultData()),
              R"({"Items":[{"Type":1,"Count":0},{"Type":2,"Count":0},{"Type":3,"Count":0}]})");
    EXPECT_EQ(engine::ToJson(Storage::Data{}), R"({"Items":[]})");
}

TEST(StorageSaveGolden, ReadsTheStoredForm) {
    const std::optional<Storage::Data> read = engine::FromJson<Storage::Data>(kStoredStock);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Items, StoredStock().Items);
}

}  // namespace

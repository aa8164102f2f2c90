/*
 * Converts structs to JSON text and back and compares both directions with exact texts and values.
 * RW_FIELD_TABLE names the members that take part, and its order is the order of the output.
 * Reading matches members by name and starts from the struct's own initialisers, so absent ones
 * keep their defaults. Input that does not fit gives an empty optional and one error line with the
 * path of the fault. Types with OnBeforeStore and OnAfterRestore translate themselves around the
 * transfer.
 */
#include "engine/save/json_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/engine/save/save_test_support.h"
#include "tests/support/case_name.h"

namespace engine {
namespace {

// Stored by number, not by name, so renumbering would change what existing texts mean. Silver is
// written as 2.
enum class ResourceType { None = 0, Wood = 1, Silver = 2, Gold = 3 };

// The field names are also the JSON member names, so renaming a field changes the stored format.
struct StorageItem {
    ResourceType Type = ResourceType::None;
    int Count = 0;
    RW_FIELD_TABLE(StorageItem, Type, Count)
    bool operator==(const StorageItem&) const = default;
};

struct StorageRecord {
    std::vector<StorageItem> Items;
    RW_FIELD_TABLE(StorageRecord, Items)
};

const StorageRecord kDefaultStock{
    {{ResourceType::Wood, 0}, {ResourceType::Silver, 0}, {ResourceType::Gold, 0}}};

// The uint8_t base limits what can be read: 200 fits, while 300 is rejected.
enum class Small : uint8_t { A = 7, B = 200 };

struct Inner {
    std::string label = "inner";
    RW_FIELD_TABLE(Inner, label)
    bool operator==(const Inner&) const = default;
};

// None of the defaults is zero or empty, so a member that is reset instead of keeping its default
// shows up in a comparison.
struct EveryKind {
    // Declared out of alphabetical order on purpose.
    int zeta = -1;
    bool flag = true;
    // 2 to the power of 40 is 1099511627776, which a 32-bit path would cut off.
    int64_t big = 1LL << 40;
    uint8_t byte = 255;
    double ratio = 0.25;
    float scale = 1.5f;
    std::string name = "имя";
    Small small = Small::B;
    std::vector<int> numbers{1, 2};
    std::vector<std::string> words{"a"};
    Inner inner;
    std::vector<Inner> inners{Inner{"x"}};
    RW_FIELD_TABLE(EveryKind, zeta, flag, big, byte, ratio, scale, name, small, numbers, words,
                   inner, inners)
    bool operator==(const EveryKind&) const = default;
};

struct Empty {
    RW_FIELD_TABLE(Empty)
};

// A dictionary kept as two parallel lists in its stored form; the hooks are private.
class Table {
public:
    std::map<std::string, int> values;

private:
    std::vector<std::string> keys_;
    std::vector<int> data_;
    // Clearing first keeps a second store from appending to the first. The map is walked in key
    // order, so the lists come out sorted, and equal indexes belong together.
    void OnBeforeStore() {
        keys_.clear();
        data_.clear();
        for (const auto& [key, value] : values) {
            keys_.push_back(key);
            data_.push_back(value);
        }
    }
    // Stops at the shorter list, so a key without a value, or a value without a key, is dropped.
    // When a key occurs twice, the later value wins.
    void OnAfterRestore() {
        values.clear();
        for (size_t i = 0; i < keys_.size() && i < data_.size(); ++i)
            values[keys_[i]] = data_[i];
    }

public:
    // Shows whether the storing hook has run on this very object, as opposed to a copy of it.
    bool HasStoredForm() const { return !keys_.empty() || !data_.empty(); }
    // The map is not listed, so its content reaches the JSON only through the two lists that the
    // hooks fill and read.
    RW_FIELD_TABLE(Table, keys_, data_)
};

struct Tables {
    std::vector<Table> tables;
    RW_FIELD_TABLE(Tables, tables)
};

class JsonRecordTest : public rwtest::SaveTest {};

// ---- Writing ----

TEST_F(JsonRecordTest, WritesTheStockExactly) {
    EXPECT_EQ(ToJson(kDefaultStock),
              R"({"Items":[{"Type":1,"Count":0},{"Type":2,"Count":0},{"Type":3,"Count":0}]})");
    EXPECT_EQ(ToJson(StorageRecord{{{ResourceType::Gold, 5}}}),
              R"({"Items":[{"Type":3,"Count":5}]})");
    // An empty vector is written as an empty array, not left out.
    EXPECT_EQ(ToJson(StorageRecord{}), R"({"Items":[]})");
}

TEST_F(JsonRecordTest, WritesEveryKindInDeclaredOrder) {
    // zeta comes first because the table lists it first; sorted names would put it last. The enum
    // appears as its number, and the Cyrillic name is written as it is, without escapes.
    EXPECT_EQ(ToJson(EveryKind{}),
              R"({"zeta":-1,"flag":true,"big":1099511627776,"byte":255,"ratio":0.25,)"
              R"("scale":1.5,"name":"имя","small":200,"numbers":[1,2],"words":["a"],)"
              R"("inner":{"label":"inner"},"inners":[{"label":"x"}]})");
    EXPECT_EQ(ToJson(Empty{}), "{}");
}

TEST_F(JsonRecordTest, EveryKindRoundTrips) {
    EveryKind record;
    // From here on each member gets a value other than its default, so one that is skipped while
    // writing or reading makes the comparison fail.
    record.zeta = std::numeric_limits<int>::min();
    record.flag = false;
    record.big = std::numeric_limits<int64_t>::max();
    record.byte = 0;
    // Neither 1/3 nor 0.1f is exact in binary or has a short exact decimal form, so equality
    // requires enough digits to be written.
    record.ratio = 1.0 / 3.0;
    record.scale = 0.1f;
    record.name = "quote \" and \\ and \n";
    record.small = Small::A;
    record.numbers = {};
    record.words = {"", "слово"};
    record.inner.label = "";
    record.inners = {Inner{"p"}, Inner{"q"}};
    // An empty optional is not equal to a record, so a failed read fails here as well.
    EXPECT_EQ(FromJson<EveryKind>(ToJson(record)), record);
}

TEST_F(JsonRecordTest, NonFiniteNumbersWriteNullAndReadAsTheDefault) {
    EveryKind record;
    // JSON has no spelling for NaN. It is written as null, and null on reading leaves the default,
    // so this value does not survive the round trip.
    record.ratio = std::nan("");
    const std::string text = ToJson(record);
    EXPECT_NE(text.find(R"("ratio":null)"), std::string::npos);
    EXPECT_EQ(FromJson<EveryKind>(text)->ratio, 0.25);
}

// ---- Reading ----

TEST_F(JsonRecordTest, ReadsWithAnyWhiteSpaceOrderAndExtraMembers) {
    const auto stock = FromJson<StorageRecord>(
        " {\n \"Extra\": {\"x\": [1]},\n \"Items\" : [ {\"Count\": 5, \"Type\": 2, \"Colour\": "
        "\"red\"} ] }\t");
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->Items, (std::vector<StorageItem>{{ResourceType::Silver, 5}}));
    // Unknown members are skipped without a log line, both at the top level and inside an item.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(JsonRecordTest, MissingOrNullMembersKeepTheirDefaults) {
    const auto record = FromJson<EveryKind>(R"({"zeta":4,"name":null,"inners":[null,{}]})");
    ASSERT_TRUE(record);
    EveryKind expected;
    expected.zeta = 4;
    // A null element keeps its place in the list as a default Inner, so [null,{}] gives two
    // elements.
    expected.inners = {Inner{}, Inner{}};
    EXPECT_EQ(*record, expected);
    EXPECT_EQ(FromJson<StorageRecord>("{}")->Items, std::vector<StorageItem>{});
}

TEST_F(JsonRecordTest, UnknownEnumValuesAreLeftToTheCaller) {
    const auto stock = FromJson<StorageRecord>(R"({"Items":[{"Type":9,"Count":-3}]})");
    ASSERT_TRUE(stock);
    // 9 has no enumerator but fits the enum's int, so reading succeeds. Code that uses the value
    // has to handle numbers it does not know.
    EXPECT_EQ(static_cast<int>(stock->Items[0].Type), 9);
    EXPECT_EQ(stock->Items[0].Count, -3);
}

struct MalformedCase {
    std::string_view text;
    std::string_view mentions;  // expected in the error line
};

class JsonRecordMalformed : public rwtest::SaveTest,
                            public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(JsonRecordMalformed, GivesNothingAndOneErrorLine) {
    EXPECT_EQ(FromJson<StorageRecord>(GetParam().text), std::nullopt);
    // A fault in a nested item must not be logged again by each level around it.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Cannot read StorageRecord from JSON"), std::string::npos);
    EXPECT_NE(Errors()[0].find(GetParam().mentions), std::string::npos) << Errors()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonRecordMalformed,
    ::testing::Values(
        MalformedCase{"", "parse error"}, MalformedCase{"not json", "parse error"},
        MalformedCase{R"({"Items":[{"Type":1,"Count":0})", "parse error"},
        MalformedCase{"[]", "must be an object"},
        MalformedCase{R"({"Items":{}})", "Items must be an array"},
        MalformedCase{R"({"Items":[3]})", "Items[0] must be an object"},
        MalformedCase{R"({"Items":[{"Type":"Wood"}]})", "Items[0].Type must be an integer"},
        MalformedCase{R"({"Items":[{},{"Count":1.5}]})", "Items[1].Count must be an integer"},
        MalformedCase{R"({"Items":[{"Count":2147483648}]})", "Items[0].Count is out of range"},
        MalformedCase{R"({"Items":[{"Count":true}]})", "Items[0].Count must be an integer"}),
    [](const auto& info) { return rwtest::CaseName(info.param.mentions, info.param.text); });

TEST_F(JsonRecordTest, RangeAndTypeChecksOfOtherKinds) {
    EXPECT_FALSE(FromJson<EveryKind>(R"({"byte":256})"));
    EXPECT_FALSE(FromJson<EveryKind>(R"({"byte":-1})"));
    EXPECT_FALSE(FromJson<EveryKind>(R"({"small":300})"));
    // A valid double, but beyond the largest float of about 3.4e38.
    EXPECT_FALSE(FromJson<EveryKind>(R"({"scale":1e39})"));
    EXPECT_FALSE(FromJson<EveryKind>(R"({"flag":1})"));
    EXPECT_FALSE(FromJson<EveryKind>(R"({"name":5})"));
    EXPECT_FALSE(FromJson<EveryKind>(R"({"words":["a",1]})"));
    EXPECT_FALSE(FromJson<EveryKind>(R"({"inner":"x"})"));
    // Eight rejected texts, one line each. The read that follows succeeds, because a whole number
    // is accepted for a double.
    EXPECT_EQ(Errors().size(), 8u);
    EXPECT_EQ(FromJson<EveryKind>(R"({"ratio":3})")->ratio, 3.0);
}

// ---- Hooks ----

TEST_F(JsonRecordTest, HooksRunAroundWritingAndReading) {
    Table table;
    table.values = {{"b", 2}, {"a", 1}};
    // "b" was given first, but the map sorts its keys, so "a" leads both lists.
    EXPECT_EQ(ToJson(table), R"({"keys_":["a","b"],"data_":[1,2]})");
    EXPECT_FALSE(table.HasStoredForm());  // the argument is not changed

    const auto restored = FromJson<Table>(R"({"keys_":["x","y","z"],"data_":[7,8]})");
    ASSERT_TRUE(restored);
    // "z" is dropped because data_ has only two values.
    EXPECT_EQ(restored->values, (std::map<std::string, int>{{"x", 7}, {"y", 8}}));
}

TEST_F(JsonRecordTest, HooksRunForRecordsInsideVectors) {
    Tables tables;
    tables.tables.resize(2);
    tables.tables[0].values = {{"k", 1}};
    tables.tables[1].values = {{"m", 2}};
    // The text holds only the lists, so equal maps afterwards mean that both hooks ran for each
    // element of the vector.
    const auto restored = FromJson<Tables>(ToJson(tables));
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->tables.size(), 2u);
    EXPECT_EQ(restored->tables[0].values, tables.tables[0].values);
    EXPECT_EQ(restored->tables[1].values, tables.tables[1].values);
}

TEST_F(JsonRecordTest, ValuesEmbedInLargerDocuments) {
    nlohmann::ordered_json document;
    // ToJsonValue gives a JSON value, so the stock nests as an object and not as a quoted string.
    document["stock"] = ToJsonValue(kDefaultStock);
    const auto stock = FromJsonValue<StorageRecord>(document["stock"]);
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->Items, kDefaultStock.Items);
}

}  // namespace
}  // namespace engine

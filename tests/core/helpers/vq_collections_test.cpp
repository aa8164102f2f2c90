#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/helpers/vq_collect_helper.h"
#include "core/helpers/vq_multi_key_dictionary.h"
#include "core/helpers/vq_serialized_dictionary.h"
#include "engine/data/field_context.h"
#include "engine/data/fields.h"

namespace {

using namespace Qorv::QorvCore::Scripts::Collections;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

using Dict = std::map<std::string, int>;

TEST(VqCollectHelperTest, MergePoliciesOnOverlappingDictionaries) {
    const Dict toAdd = {{"b", 20}, {"c", 30}};
    Dict newOnly = {{"a", 1}, {"b", 2}};
    VqCollectHelper::AddRangeNewOnly(newOnly, toAdd);
    EXPECT_THAT(newOnly, ElementsAre(Pair("a", 1), Pair("b", 2), Pair("c", 30)));

    Dict overriding = {{"a", 1}, {"b", 2}};
    VqCollectHelper::AddRangeOverride(overriding, toAdd);
    EXPECT_THAT(overriding, ElementsAre(Pair("a", 1), Pair("b", 20), Pair("c", 30)));

    Dict plain = {{"a", 1}};
    VqCollectHelper::AddRange(plain, toAdd);
    EXPECT_THAT(plain, ElementsAre(Pair("a", 1), Pair("b", 20), Pair("c", 30)));
}

TEST(VqCollectHelperTest, AddRangeFailsAtTheDuplicateKeepingEarlierPairs) {
    Dict dic = {{"b", 2}};
    const Dict toAdd = {{"a", 10}, {"b", 20}, {"c", 30}};
    try {
        VqCollectHelper::AddRange(dic, toAdd);
        FAIL() << "a duplicate key must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Key: b"));
    }
    EXPECT_THAT(dic, ElementsAre(Pair("a", 10), Pair("b", 2)));
}

TEST(VqCollectHelperTest, ContainsKeys) {
    const std::unordered_map<int, std::string> dic = {{1, "one"}, {2, "two"}};
    struct Case {
        std::vector<int> keys;
        bool expected;
    };
    for (const Case& c : std::vector<Case>{
             {{}, false}, {{1}, true}, {{5, 6}, false}, {{5, 2}, true}, {{2, 9}, true}}) {
        EXPECT_EQ(VqCollectHelper::ContainsKeys(dic, c.keys), c.expected)
            << ::testing::PrintToString(c.keys);
    }
}

TEST(VqCollectHelperTest, ForEachOrBreakStopsAfterFirstTrue) {
    std::vector<int> seen;
    VqCollectHelper::ForEachOrBreak(std::vector<int>{1, 2, 3, 4}, [&](int v) {
        seen.push_back(v);
        return v == 2;
    });
    EXPECT_THAT(seen, ElementsAre(1, 2));

    seen.clear();
    VqCollectHelper::ForEach(std::vector<int>{3, 1}, [&](int v) { seen.push_back(v); });
    EXPECT_THAT(seen, ElementsAre(3, 1));
}

TEST(VqCollectHelperTest, ExceptionFromActionReachesCaller) {
    int calls = 0;
    auto throwing = [&](int) {
        ++calls;
        throw std::runtime_error("stop");
    };
    EXPECT_THROW(VqCollectHelper::ForEach(std::vector<int>{1, 2}, throwing), std::runtime_error);
    EXPECT_EQ(calls, 1);
}

TEST(VqMultiKeyDictionaryTest, IndexerCreatesInnerDictionaryContainsKeyDoesNot) {
    VqMultiKeyDictionary<std::string, int, float> dic;
    EXPECT_FALSE(dic.ContainsKey("a", 1));
    EXPECT_TRUE(dic.empty()) << "ContainsKey must not create an inner dictionary";

    EXPECT_TRUE(dic["a"].empty());
    EXPECT_EQ(dic.size(), 1u) << "reading the indexer adds an empty inner dictionary";
    EXPECT_FALSE(dic.ContainsKey("a", 1));

    dic["a"][1] = 2.5f;
    EXPECT_TRUE(dic.ContainsKey("a", 1));
    EXPECT_FALSE(dic.ContainsKey("a", 2));
    EXPECT_FALSE(dic.ContainsKey("b", 1));
}

using Serialized = VqSerializedDictionary<std::string, int>;

TEST(VqSerializedDictionaryTest, RestoreFromLists) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int> values;
        std::map<std::string, int> expected;
    };
    const std::vector<Case> cases = {
        {{"a", "a"}, {1, 2}, {{"a", 2}}},                 // a later duplicate wins
        {{"a", "b", "c"}, {1, 2}, {{"a", 1}, {"b", 2}}},  // surplus key ignored
        {{"a"}, {1, 2, 3}, {{"a", 1}}},                   // surplus values ignored
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        Serialized dic;
        dic["stale"] = 9;
        dic.keyData = c.keys;
        dic.valueData = c.values;
        dic.OnAfterRestore();
        const std::map<std::string, int>& held = dic;
        EXPECT_EQ(held, c.expected) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(dic.keyData, c.keys) << "the lists are left as they are";
        EXPECT_EQ(dic.valueData, c.values);
    }
}

TEST(VqSerializedDictionaryTest, StoreAndRestoreThroughDesignerFields) {
    Serialized original;
    original["wood"] = 3;
    original["stone"] = 5;
    engine::FieldWriter writer("dictionary");
    const auto stored = engine::WriteFields(original, writer);
    EXPECT_THAT(original.keyData, ElementsAre("stone", "wood"));
    EXPECT_THAT(original.valueData, ElementsAre(5, 3));

    Serialized restored;
    engine::FieldReader reader("test.json", "dictionary");
    engine::ReadFields(engine::DataJson::parse(stored.dump()), restored, reader);
    EXPECT_EQ(reader.errorCount(), 0);
    EXPECT_THAT(restored, UnorderedElementsAre(Pair("stone", 5), Pair("wood", 3)));
}

}  // namespace

// Remote-configuration answers: accepted values, written out again as JSON, read back the same,
// and the typed reads agree with the kind each value has.
#include <cmath>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "sdk/config_values.h"

RW_FUZZ_QUIET_LOG_AT_START()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto values = sdk::ParseConfigJson(rwfuzz::Bytes(data, size), &error);
    if (!values) {
        // A refusal has to come with a reason.
        RW_FUZZ_CHECK(!error.empty());
        return 0;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : *values) {
        nlohmann::json& slot = out[key];
        // Stores whichever alternative the value holds, so the JSON type follows the kind that was
        // parsed.
        std::visit([&slot](const auto& v) { slot = v; }, value);
        // The fallback is the opposite of the stored value, so a read that wrongly fell back
        // cannot pass.
        if (const auto* b = std::get_if<bool>(&value))
            RW_FUZZ_CHECK(sdk::ConfigBool(*values, key, !*b) == *b);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            // Again a fallback that differs from the value: a stored 0 is read with 1, a stored 5
            // with 0. NAN below serves the same end, as it equals nothing.
            RW_FUZZ_CHECK(sdk::ConfigInt(*values, key, *i == 0 ? 1 : 0) == *i);
            RW_FUZZ_CHECK(sdk::ConfigFloat(*values, key, NAN) == static_cast<float>(*i));
        }
        if (const auto* f = std::get_if<float>(&value)) {
            RW_FUZZ_CHECK(std::isfinite(*f));
            // A float is not read as an integer, so the fallback 7 must come back.
            RW_FUZZ_CHECK(sdk::ConfigInt(*values, key, 7) == 7);
        }
        if (const auto* s = std::get_if<std::string>(&value))
            RW_FUZZ_CHECK(sdk::ConfigString(*values, key, "") == *s);
    }
    std::string text;
    try {
        text = out.dump();
    } catch (const nlohmann::json::exception&) {
        // A negated string literal is false, so this check always fails and its text becomes the
        // message.
        RW_FUZZ_CHECK(!"accepted texts are valid UTF-8");
    }
    const auto again = sdk::ParseConfigJson(text, &error);
    RW_FUZZ_CHECK(again.has_value() && rwfuzz::SameEntries(*values, *again));
    return 0;
}

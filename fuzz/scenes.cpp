// Designer scenes, built as the game builds them: what holds for every accepted scene is checked
// in designer_data.cpp, and building the same bytes twice gives the same result and the same
// error lines.
#include "fuzz/designer_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::SetUpDesignerData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = rwfuzz::Bytes(data, size);
    const auto first = rwfuzz::BuildDesignerFile(rwfuzz::DesignerKind::Scene, bytes);
    const auto second = rwfuzz::BuildDesignerFile(rwfuzz::DesignerKind::Scene, bytes);
    RW_FUZZ_CHECK(first.accepted == second.accepted);
    RW_FUZZ_CHECK(first.dump == second.dump);
    RW_FUZZ_CHECK(first.errors == second.errors);
    return 0;
}

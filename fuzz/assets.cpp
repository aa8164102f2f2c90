// Designer assets, built as the game builds them: what holds for every accepted asset is checked
// in designer_data.cpp, and building the same bytes twice gives the same result and the same
// error lines.
#include "fuzz/designer_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::SetUpDesignerData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return rwfuzz::FuzzDesignerFile(rwfuzz::DesignerKind::Asset, data, size);
}

/*
 * Hands out a ticking object through its base pointer, keeping the concrete class private here.
 */
#include "bench/support/plain_callee.h"

namespace rwbench {
namespace {

class PlainTicker final : public PlainCallee {
public:
    void OnFrame() override { ++ticks_; }

private:
    int ticks_ = 0;
};

}  // namespace

std::unique_ptr<PlainCallee> MakePlainCallee() {
    return std::make_unique<PlainTicker>();
}

}  // namespace rwbench

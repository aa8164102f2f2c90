#pragma once
// The floor for per-frame calls: objects behind a plain virtual interface, made in another
// translation unit so the compiler cannot see their type at the call and must dispatch.
#include <memory>

namespace rwbench {

class PlainCallee {
public:
    virtual ~PlainCallee() = default;
    virtual void OnFrame() = 0;
};

std::unique_ptr<PlainCallee> MakePlainCallee();

}  // namespace rwbench

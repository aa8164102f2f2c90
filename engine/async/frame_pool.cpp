#include "engine/async/frame_pool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB
constexpr std::size_t kFramesPerBlock = 64;

// Under AddressSanitizer every frame comes from the heap, so a frame used after its coroutine
// ended is caught (gcc defines the first macro, clang answers the feature test).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

// Blocks start on a cache line, so a frame of one granule fills exactly one.
struct BlockDelete {
    void operator()(std::byte* block) const noexcept {
        ::operator delete (block, std::align_val_t{kGranule});
    }
};
using Block = std::unique_ptr<std::byte[], BlockDelete>;

class FramePool {
public:
    void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (!kPooled || c >= kClasses) return ::operator new(size);
        std::vector<void*>& free = free_[c];
        if (free.empty()) {
            const std::size_t frame = (c + 1) * kGranule;
            Block block(static_cast<std::byte*>(
                ::operator new (frame* kFramesPerBlock, std::align_val_t{kGranule})));
            // Pushed last first, so frames are handed out in address order.
            for (std::size_t i = kFramesPerBlock; i-- > 0;)
                free.push_back(block.get() + i * frame);
            blocks_.push_back(std::move(block));
        }
        void* p = free.back();
        free.pop_back();
        return p;
    }

    void Free(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (!kPooled || c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        free_[c].push_back(frame);
    }

private:
    std::array<std::vector<void*>, kClasses> free_;
    std::vector<Block> blocks_;
};

// Never destroyed: a frame may still be handed back while other statics are torn down.
FramePool& RoutinePool() {
    static FramePool* pool = new FramePool;
    return *pool;
}

struct LockedFramePool {
    std::mutex mutex;
    FramePool pool;
};

LockedFramePool& TaskPool() {
    static LockedFramePool* pool = new LockedFramePool;
    return *pool;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    return RoutinePool().Allocate(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    RoutinePool().Free(frame, size);
}

void* AllocateTaskFrame(std::size_t size) {
    LockedFramePool& tasks = TaskPool();
    std::lock_guard lock(tasks.mutex);
    return tasks.pool.Allocate(size);
}

void FreeTaskFrame(void* frame, std::size_t size) noexcept {
    LockedFramePool& tasks = TaskPool();
    std::lock_guard lock(tasks.mutex);
    tasks.pool.Free(frame, size);
}

}  // namespace engine::detail

#pragma once
// Small blocks carved from larger ones by size class (64-byte steps up to 2 KiB), handed back to
// a free list of their class, so storage that comes and goes during play (coroutine frames,
// tweens, bookkeeping nodes) allocates nothing once the pool is warm, and blocks handed out
// together lie side by side. Larger requests, and every request in builds with
// AddressSanitizer (so a use after free is still caught), go to the heap.
//
// A pool is not locked. `MainThreadBlocks()` is the one for storage used on the main thread
// only; `MainThreadAllocator<T>` puts a standard container's storage in it.
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine::detail {

// gcc defines the first macro, clang answers the feature test.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBlocksPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kBlocksPooled = false;
#else
inline constexpr bool kBlocksPooled = true;
#endif
#else
inline constexpr bool kBlocksPooled = true;
#endif

class BlockPool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB
    static constexpr std::size_t kBlocksPerChunk = 64;

    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size) noexcept;

private:
    // Chunks start on a cache line, so a block of one granule fills exactly one.
    struct ChunkDelete {
        void operator()(std::byte* chunk) const noexcept {
            ::operator delete (chunk, std::align_val_t{kGranule});
        }
    };
    using Chunk = std::unique_ptr<std::byte[], ChunkDelete>;

    std::array<std::vector<void*>, kClasses> free_;
    std::array<std::size_t, kClasses> made_{};  // blocks carved, by class
    std::vector<Chunk> chunks_;
};

// Never destroyed: storage may still be handed back while other statics are torn down.
BlockPool& MainThreadBlocks();

template <class T>
struct MainThreadAllocator {
    using value_type = T;
    MainThreadAllocator() = default;
    template <class U>
    MainThreadAllocator(const MainThreadAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t n) {
        return static_cast<T*>(MainThreadBlocks().Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { MainThreadBlocks().Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const MainThreadAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::detail

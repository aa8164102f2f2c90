#include "engine/base/block_pool.h"

namespace engine::detail {
namespace {

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size + BlockPool::kGranule - 1) / BlockPool::kGranule - 1;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kBlocksPooled || c >= kClasses) return ::operator new(size);
    std::vector<void*>& free = free_[c];
    if (free.empty()) {
        const std::size_t block = (c + 1) * kGranule;
        Chunk chunk(static_cast<std::byte*>(
            ::operator new (block* kBlocksPerChunk, std::align_val_t{kGranule})));
        // Room for every block of the class, so handing one back never allocates.
        made_[c] += kBlocksPerChunk;
        free.reserve(made_[c]);
        // Pushed last first, so blocks are handed out in address order.
        for (std::size_t i = kBlocksPerChunk; i-- > 0;)
            free.push_back(chunk.get() + i * block);
        chunks_.push_back(std::move(chunk));
    }
    void* p = free.back();
    free.pop_back();
    return p;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (!kBlocksPooled || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    free_[c].push_back(block);
}

BlockPool& MainThreadBlocks() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

}  // namespace engine::detail

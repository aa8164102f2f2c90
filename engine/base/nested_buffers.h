#pragma once
// Buffers kept from call to call for a pass that may nest (a call it makes may start the same
// pass again): each level of nesting takes a buffer of its own, so an inner pass never clobbers
// an outer one's, and no level allocates once its buffer has grown. Main thread only.
//
//     static NestedBuffers<std::vector<Ref<Component>>> lists;
//     auto list = lists.Take();  // list.get() is this level's buffer, as the last user left it
#include <cstddef>
#include <deque>

namespace engine {

template <class T>
class NestedBuffers {
public:
    // One level's buffer, given back when the lease ends.
    class Lease {
    public:
        explicit Lease(NestedBuffers& owner) : owner_(owner) {
            if (owner_.depth_ == owner_.levels_.size()) owner_.levels_.emplace_back();
            buffer_ = &owner_.levels_[owner_.depth_++];
        }
        ~Lease() { --owner_.depth_; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        T& get() { return *buffer_; }

    private:
        NestedBuffers& owner_;
        T* buffer_;
    };

    Lease Take() { return Lease(*this); }
    size_t depth() const { return depth_; }

private:
    std::deque<T> levels_;  // a deque, so a deeper level leaves the others where they are
    size_t depth_ = 0;
};

}  // namespace engine

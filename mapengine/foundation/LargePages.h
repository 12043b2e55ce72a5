#pragma once
// Memory for the large arrays of a road graph: taking hundreds of megabytes
// in fresh 4 KB pages costs a page fault each, a fifth of a route's time on
// a virtual machine. Arrays of a few megabytes or more are mapped on their
// own and asked to be backed by transparent huge pages (one fault per 2 MB
// where the kernel gives them on request; plain pages where it does not).
#include <cstddef>
#include <memory>
#include <new>

namespace largepages {

// The kernel's huge page; from this size on an array gets a mapping of its
// own.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
inline constexpr std::size_t kThreshold = kHugePage;

// bytes (at least kThreshold) of zeroed memory, or null.
void* Map(std::size_t bytes);
void Unmap(void* p, std::size_t bytes);
// Asks for huge pages in the whole 2 MB pages of an array of ours that is
// not touched yet (a large vector just reserved).
void Advise(void* p, std::size_t bytes);

// std::allocator for small arrays, Map for large ones.
template <class T>
class Allocator {
public:
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n * sizeof(T) < kThreshold)
            return std::allocator<T>().allocate(n);
        if (void* p = Map(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kThreshold)
            std::allocator<T>().deallocate(p, n);
        else
            Unmap(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace largepages

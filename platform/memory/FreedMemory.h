#pragma once
// Memory that the program freed, given back to the system. The allocator
// keeps freed blocks for later (the top of a heap grown ahead, the middle of
// every thread's heap): after a large data source is closed that is hundreds
// of megabytes the program no longer uses, held until it ends.
#include <cstddef>
#include <type_traits>

namespace tvplatform {

// Gives back every whole page of freed heap memory (all threads' heaps).
// Takes a while after a large free: call it off the window's thread. It also
// gives back what the window's paints free and take again each time (their
// next paint faults it all in anew) and holds the heap's lock throughout.
void GiveFreedMemoryBack();

// Gives the whole pages inside a block the caller still owns and is about to
// free back to the system at once; they read as zeros if touched again. The
// allocator writes only the block's first bytes when it frees it, so those
// pages stay given back; the rest of the heap is left as it is.
void GivePagesBack(void* block, std::size_t bytes);

// Empties a vector or a string with its room, whose pages go back to the
// system as it is freed (a block inside the heap would otherwise stay with
// the program, and be given back only by a trim of the whole heap).
template <class Container>
void ReleaseWithPages(Container& c)
{
    using Item = typename Container::value_type;
    static_assert(std::is_trivially_destructible_v<Item>, "the items' own memory would stay");
    GivePagesBack(c.data(), c.capacity() * sizeof(Item));
    Container().swap(c);
}

} // namespace tvplatform

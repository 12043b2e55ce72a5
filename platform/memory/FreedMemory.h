#pragma once
// Memory that the program freed, given back to the system. The allocator
// keeps freed blocks for later (the top of a heap grown ahead, the middle of
// every thread's heap): after a large data source is closed that is hundreds
// of megabytes the program no longer uses, held until it ends.
namespace tvplatform {

// Gives back every whole page of freed heap memory (all threads' heaps).
// Takes a while after a large free: call it off the window's thread.
void GiveFreedMemoryBack();

} // namespace tvplatform

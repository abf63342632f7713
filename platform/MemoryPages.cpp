/*
 * Asks the kernel to give a buffer its writable page frames at once, before the buffer is written,
 * but only for pages lying wholly inside the range.
 */
#include "platform/MemoryPages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

void MapForWriting(void* memory, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    static const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // Start is rounded up and end rounded down: with 4096-byte pages, memory 0x1010 and 0x3000
    // bytes give 0x2000 to 0x4000.
    const uintptr_t first = (uintptr_t(memory) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(memory) + bytes) & ~(page - 1);
    // A kernel before 5.14 refuses the request (EINVAL): the faults remain.
    if (end > first)
        static_cast<void>(
            ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE));
#else
    static_cast<void>(memory);
    static_cast<void>(bytes);
#endif
}

} // namespace platform

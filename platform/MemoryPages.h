#pragma once
// Memory that is about to be written all over: its pages had from the system
// in one request rather than by a fault each.
#include <cstddef>

namespace platform {

// Gives the whole pages within the bytes at memory their own page frames
// now. A large table that is written in random places faults each page
// twice (a first read maps the system's shared page of zeros, the first
// write then a page of its own); one request costs less than either. Pages
// already in use are left as they are, and a system without the request
// leaves it to the faults: the contents never change.
void MapForWriting(void* memory, std::size_t bytes);

} // namespace platform

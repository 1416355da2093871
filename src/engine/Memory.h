#pragma once
// The memory the process may have: the machine's, and what the limits set on the process
// (an address-space or data limit, a control group's memory limit) leave of it.
#include <cstdint>

namespace engine {

// The machine's physical memory in bytes (0 when unknown).
int64_t PhysicalMemory();

// The bytes the process may still take before one of its limits refuses: the least of
// what its address-space limit (RLIMIT_AS), its data limit (RLIMIT_DATA) and its control
// group's memory limit (and those of the groups above it) leave. INT64_MAX when no
// limit is set. Reads /proc and the control group's files: called when memory is about
// to be taken, not for every point.
int64_t MemoryHeadroom();

// Under an address-space limit, has every thread allocate from the C library's main
// memory arena. Each thread otherwise gets an arena of its own that reserves 64 MB of
// address space at once (measured), so that a handful of worker threads would take
// most of a limit of a few hundred megabytes before a point is stored, and how much
// they take depends on the order in which they first allocate. Without such a limit
// nothing changes. Called first thing in main(), before any thread starts.
void FitAllocatorToLimits();

// Address space a new thread takes besides what it allocates: its stack, and its
// memory arena unless the allocator was fitted to a limit above.
int64_t ThreadBytes();

}  // namespace engine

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
//
// A control group's usage counts without the file cache that the kernel reclaims before
// it refuses memory (its inactive file pages), as container runtimes count a group's
// working set. When the process cannot read its own mappings (/proc hidden), a set
// address-space or data limit still binds, less what the process measures of itself.
int64_t MemoryHeadroom();

// Tests: the file read for the process's own mappings instead of /proc/self/statm
// (nullptr: that one again); a missing file stands for a /proc that cannot be read.
void SetStatmPathForTests(const char* path);

// Under an address-space limit, has every thread allocate from the C library's main
// memory arena. Each thread otherwise gets an arena of its own that reserves 64 MB of
// address space at once (measured), so that a handful of worker threads would take
// most of a limit of a few hundred megabytes before a point is stored, and how much
// they take depends on the order in which they first allocate. Without such a limit
// nothing changes. Called first thing in main(), before any thread starts.
void FitAllocatorToLimits();

// How many threads more the process's limits let start once `kept` bytes of what each
// leaves are kept for other uses, a thread taking what that limit counts of it besides
// what it allocates: its stack, and under the address-space limit its memory arena's
// reservation unless the allocator was fitted above. INT64_MAX when no limit is set.
int64_t ThreadsThatFit(int64_t kept);

}  // namespace engine

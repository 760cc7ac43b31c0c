// A global allocator that counts: linking the counting_allocator library into a program replaces
// operator new and delete with ones that count every allocation, for tests and benchmarks that
// hold a frame to no heap allocation. A program of its own, since it replaces the allocator of
// everything in it.
#pragma once

namespace testing_support
{

/// Heap allocations made through operator new since the program started.
long AllocationCount();

} // namespace testing_support

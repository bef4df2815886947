#pragma once
// The process's heap settings, made once, first thing in main (and by the benchmarks that
// measure the program as it runs).
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Large column stores come from the heap from the start, as the C library itself decides
// once it has seen a few of them freed. Before that it maps and unmaps each one, and an
// unmapping in a program of many threads holds up every core that ran one of them: the
// first searches' old results, freed on the main thread, stopped the window for tens of
// milliseconds. Where the library's own thresholds grow to at most (64-bit): blocks below
// 32 MiB come from the heap, and the heap keeps up to twice that free at its top rather
// than handing it back and taking it again (faults, and the same holding up) for the next
// answer. Does nothing where the C library is another.
inline void KeepLargeStoresInHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

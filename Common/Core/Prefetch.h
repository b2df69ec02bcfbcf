// Asking the processor for memory that will be read soon, so that a walk over
// blocks that lie anywhere in the heap does not wait for each in turn.
#pragma once

inline void PrefetchForRead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

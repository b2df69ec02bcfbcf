// Asking the processor for memory that will be read soon, so that a walk over
// blocks that lie anywhere in the heap does not wait for each in turn.
#pragma once

inline void PrefetchForRead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
    // GCC counts a prefetch as no effect at all: a function that only
    // prefetches (this one, or a helper made of such calls) is taken for
    // "pure", and a call to it whose result is unused is dropped before it
    // can be inlined. An empty statement the compiler must keep makes the
    // call stay; it costs no instruction.
    __asm__ volatile("" : : "r"(address));
#else
    (void)address;
#endif
}

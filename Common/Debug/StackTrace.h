// A captured call stack and its text dump, for the report of a failed check.
// Addresses are kept in blocks of 32, the first inside the record, further
// ones linked behind it as the stack gets deeper.
#pragma once

#include <cstdint>

class RString;

class StackTrace {
public:
    static constexpr int kBlockSize = 32;

    // Prepares the process-wide symbol reader on first use.
    StackTrace();
    ~StackTrace();
    StackTrace(const StackTrace&) = delete;
    StackTrace& operator=(const StackTrace&) = delete;

    // Records at most maxFrames return addresses, innermost first, starting
    // with the caller of Capture; skipFrames more frames above it are left
    // out. Replaces what was recorded before; returns the count.
    int Capture(int maxFrames, int skipFrames = 0);

    // Appends one line per frame to out: "    file (line): function\n" where
    // the debug information knows the line, "    0x<address> ? -1 : function\n"
    // otherwise ("?" when no name is known either). Unless allFrames is set,
    // file names are lower-cased and frames inside the allocator are left out.
    void Dump(RString& out, bool allFrames) const;

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    uintptr_t Address(int index) const;

private:
    struct Block {
        uintptr_t addresses[kBlockSize];
        Block* next = nullptr;
    };

    void Clear();
    void Append(uintptr_t address);

    Block first;
    int count = 0;
    int capacity = kBlockSize;
    Block* current = &first;
    int positionInBlock = 0;

    friend struct StackTraceCollector;
};

// Whether a lower-cased source path belongs to the allocator (the C library's
// malloc, the C++ runtime's operator new, the sanitizer's replacements): such
// frames say nothing about the fault and are left out of a dump.
bool IsAllocationSource(const char* lowerCaseFile);

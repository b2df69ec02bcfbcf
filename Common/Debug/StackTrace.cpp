// Stack capture and symbolisation with GCC's libbacktrace: it unwinds through
// the exception tables (no frame pointers needed), reads the DWARF line
// tables of the running executable, position-independent or not, and takes
// its own memory straight from the system rather than from the heap.
#include "Common/Debug/StackTrace.h"

#include <backtrace.h>
#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Common/String/RString.h"

namespace {

// Longest file and function texts put on one dump line, so that a line
// always fits its 512-byte piece.
constexpr size_t kMaxFileText = 200;
constexpr size_t kMaxNameText = 256;

void IgnoreError(void*, const char*, int) {}

// The process-wide symbol reader, made once, by the first StackTrace.
backtrace_state* SymbolReader() {
    static backtrace_state* state = backtrace_create_state(nullptr, 0, IgnoreError, nullptr);
    return state;
}

struct SourceFrame {
    std::string file;
    int line = 0;
    std::string function;
};

// Called once per frame of the inline chain at an address, innermost first.
int OnSourceFrame(void* data, uintptr_t, const char* file, int line, const char* function) {
    auto* frames = static_cast<std::vector<SourceFrame>*>(data);
    frames->push_back({file ? file : "", line, function ? function : ""});
    return 0;
}

void OnSymbol(void* data, uintptr_t, const char* name, uintptr_t, uintptr_t) {
    if (name != nullptr)
        *static_cast<std::string*>(data) = name;
}

std::string Demangled(const std::string& name) {
    if (name.empty())
        return "?";
    int status = 0;
    char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string result = status == 0 && plain != nullptr ? plain : name;
    std::free(plain);
    if (result.size() > kMaxNameText)
        result.resize(kMaxNameText);
    return result;
}

// The library's lower-casing rule: ASCII letters and the accented capitals of
// the Windows-1252 range 0xC0..0xDC.
void LowerCase(std::string& text) {
    for (char& c : text) {
        unsigned char u = (unsigned char)c;
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDC))
            c = (char)(u + 0x20);
    }
}

void AppendSourceLine(RString& out, std::string file, int line, const std::string& function) {
    if (file.size() > kMaxFileText)
        file.erase(0, file.size() - kMaxFileText);  // the end of a path says the most
    FastString<512> piece;
    piece.Format("    %s (%d): %s\n", file.c_str(), line, function.c_str());
    out += piece;
}

void AppendAddressLine(RString& out, uintptr_t address, const std::string& function) {
    FastString<512> piece;
    // Eight hexadecimal digits per 32 bits: a 64-bit address shows sixteen.
    if (sizeof(uintptr_t) > 4)
        piece.Format("    0x%08x%08x ? -1 : %s\n", (unsigned)((uint64_t)address >> 32),
                     (unsigned)(address & 0xFFFFFFFFu), function.c_str());
    else
        piece.Format("    0x%08x ? -1 : %s\n", (unsigned)address, function.c_str());
    out += piece;
}

}  // namespace

bool IsAllocationSource(const char* lowerCaseFile) {
    static const char* const kAllocatorSources[] = {
        "malloc.c",               // the C library's allocator
        "new_op",                 // the C++ runtime's operator new (new_op.cc, new_opv.cc, ...)
        "asan_malloc_linux.cpp",  // the address sanitizer's replacements
        "asan_new_delete.cpp",
    };
    for (const char* source : kAllocatorSources) {
        if (std::strstr(lowerCaseFile, source) != nullptr)
            return true;
    }
    return false;
}

// Gathers the addresses handed out by the unwinder.
struct StackTraceCollector {
    StackTrace* trace;
    int remaining;

    static int OnFrame(void* data, uintptr_t pc) {
        auto* collector = static_cast<StackTraceCollector*>(data);
        // The unwinder steps back one byte from each return address, so the
        // end of the chain (a zero return address) arrives as all ones.
        if (pc == 0 || pc == ~(uintptr_t)0)
            return 1;
        collector->trace->Append(pc);
        return --collector->remaining <= 0 ? 1 : 0;
    }
};

StackTrace::StackTrace() {
    SymbolReader();
}

StackTrace::~StackTrace() {
    Clear();
}

void StackTrace::Clear() {
    Block* block = first.next;
    while (block != nullptr) {
        Block* next = block->next;
        delete block;
        block = next;
    }
    first.next = nullptr;
    count = 0;
    capacity = kBlockSize;
    current = &first;
    positionInBlock = 0;
}

void StackTrace::Append(uintptr_t address) {
    if (count == capacity) {
        Block* block = new (std::nothrow) Block();
        if (block == nullptr)
            return;
        current->next = block;
        current = block;
        positionInBlock = 0;
        capacity += kBlockSize;
    }
    current->addresses[positionInBlock++] = address;
    count++;
}

uintptr_t StackTrace::Address(int index) const {
    if (index < 0 || index >= count)
        return 0;
    const Block* block = &first;
    for (int i = index / kBlockSize; i > 0; i--)
        block = block->next;
    return block->addresses[index % kBlockSize];
}

// Not inlined: its own frame is the one skipped, so the first frame recorded
// is its caller's.
__attribute__((noinline)) int StackTrace::Capture(int maxFrames, int skipFrames) {
    Clear();
    backtrace_state* state = SymbolReader();
    if (state == nullptr || maxFrames <= 0)
        return 0;
    StackTraceCollector collector{this, maxFrames};
    backtrace_simple(state, 1 + (skipFrames > 0 ? skipFrames : 0), StackTraceCollector::OnFrame,
                     IgnoreError, &collector);
    return count;
}

void StackTrace::Dump(RString& out, bool allFrames) const {
    backtrace_state* state = SymbolReader();
    const Block* block = &first;
    for (int i = 0; i < count; i++) {
        if (i > 0 && i % kBlockSize == 0)
            block = block->next;
        uintptr_t address = block->addresses[i % kBlockSize];

        std::vector<SourceFrame> frames;
        std::string symbol;
        if (state != nullptr) {
            backtrace_pcinfo(state, address, OnSourceFrame, IgnoreError, &frames);
            backtrace_syminfo(state, address, OnSymbol, IgnoreError, &symbol);
        }
        // The debug information names a function without its scope; the
        // symbol table has the full name of the function the address lies in,
        // which is the last (outermost) frame of an inline chain.
        if (!frames.empty() && !symbol.empty())
            frames.back().function = symbol;

        bool anyLine = false;
        for (SourceFrame& frame : frames) {
            if (frame.file.empty() || frame.line <= 0)
                continue;
            anyLine = true;
            if (!allFrames) {
                LowerCase(frame.file);
                if (IsAllocationSource(frame.file.c_str()))
                    continue;
            }
            AppendSourceLine(out, frame.file, frame.line, Demangled(frame.function));
        }
        if (anyLine)
            continue;

        // No line information: the address and whatever name is known.
        std::string name = !symbol.empty() || frames.empty() ? symbol : frames.back().function;
        AppendAddressLine(out, address, Demangled(name));
    }
}

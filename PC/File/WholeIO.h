// Whole reads and writes on a descriptor: the system may move fewer bytes
// than asked or be interrupted by a signal, so each call retries until all
// of them moved.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads n bytes at offset into dst; false when the file ends or fails first.
bool ReadFullyAt(int handle, char* dst, size_t n, uint64_t offset);
// Writes n bytes at offset from src; false when a write fails.
bool WriteFullyAt(int handle, const char* src, size_t n, uint64_t offset);

// Path functions. The Get* functions return a text held in a 260-byte buffer
// that belongs to the function and is overwritten by its next call. Both
// separators, '\\' and '/', are recognised.
#pragma once

#include "Common/String/RString.h"

extern const char* const kRFileNameSource;  // "Common/String/RFileName"

// Separator placed before the number by MakeNumbered.
constexpr char RFILENAME_NUMBER_SEPARATOR = '_';

namespace RFileName {
// Prefix up to and including the last separator; empty when there is none.
const char* GetPath(const char* path);
// Part after the last separator; the whole path when there is none.
const char* GetFileName(const char* path);
// Part between the last separator and the last '.' of the whole path.
const char* GetFileBase(const char* path);
// Part after the last '.' of the whole path; empty when there is none.
const char* GetFileExt(const char* path);

// Appends '/' unless name is empty or already ends in a separator.
void AddSlash(PathString& name);
// Cuts name at its last '.', then appends ext (which carries its own dot).
void SetFileExt(PathString& name, const char* ext);
// dst = src with its trailing "_NN" replaced by "_%02d" of n, kept within maxLen.
void MakeNumbered(PathString& dst, const char* src, int maxLen, int n);
}  // namespace RFileName

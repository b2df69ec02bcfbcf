/*
 * Splits and rebuilds path texts by scanning for the last separator or the last dot and cutting
 * there. The Get* functions copy the wanted part into a static buffer of their own, so results of
 * two different functions can be held together. The functions taking a PathString edit it in
 * place, and MakeNumbered reuses SetFileExt for its suffix test.
 */
#include "Common/String/RFileName.h"

#include <cstring>

const char* const kRFileNameSource = "Common/String/RFileName";

namespace {

// Index of the last '\\' or '/', -1 when there is none.
int LastSeparator(const char* path) {
    // With no separator both searches give -1, so callers adding 1 start at index 0.
    int backslash = FindLastChar(path, '\\');
    int slash = FindLastChar(path, '/');
    return backslash > slash ? backslash : slash;
}

// An empty text also gives true, so MakeNumbered tests the length first.
bool IsDigits(const char* text) {
    for (const char* p = text; *p; p++) {
        if (*p < '0' || *p > '9')
            return false;
    }
    return true;
}

}  // namespace

namespace RFileName {

const char* GetPath(const char* path) {
    static PathString result;
    result.Mid(path, 0, path ? LastSeparator(path) + 1 : 0);
    return result.Data();
}

const char* GetFileName(const char* path) {
    static PathString result;
    result.Right(path ? path : "", path ? LastSeparator(path) + 1 : 0);
    return result.Data();
}

const char* GetFileBase(const char* path) {
    static PathString result;
    if (path == nullptr) {
        result.Truncate(0);
        return result.Data();
    }
    // For "dir/a.b.txt" start is 4 and dot is 7, which gives the three characters "a.b".
    int start = LastSeparator(path) + 1;
    int dot = FindLastChar(path, '.');
    if (dot < 0)
        result.Right(path, start);
    else
        result.Mid(path, start, dot - start);  // a dot before the separator gives len < 1
    return result.Data();
}

const char* GetFileExt(const char* src) {
    static PathString result;
    // Emptied before the check, so a null path cannot return the previous call's text.
    result.Truncate(0);
    if (!R_CHECK(kRFileNameSource, src!=NULL && "RFileName::GetFileExt: string is null"))
        return result.Data();
    int dot = FindLastChar(src, '.');
    if (dot >= 0)
        result.Right(src, dot + 1);
    return result.Data();
}

void AddSlash(PathString& name) {
    int nChars = name.Length();
    if (nChars == 0 || name[nChars - 1] == '/' || name[nChars - 1] == '\\')
        return;
    // Room for the slash and the terminator is checked before anything is written.
    if (!R_CHECK_TEXT(kRFileNameSource, nChars + 1 < PathString::Capacity(),
                      "nChars<_n&&\"FastString overflow\""))
        return;
    name += '/';
}

void SetFileExt(PathString& name, const char* ext) {
    int dot = FindLastChar(name.Data(), '.');
    if (dot >= 0)
        name.Truncate(dot);
    if (ext != nullptr && ext[0] != 0)
        name += ext;
}

void MakeNumbered(PathString& dst, const char* src, int maxLen, int n) {
    dst = PathString(src);

    // "shot_07.png" gives the suffix "07.png", then "07"; being all digits, it is cut with its
    // separator, leaving "shot", and n = 8 makes "shot_08".
    int separator = FindLastChar(dst.Data(), RFILENAME_NUMBER_SEPARATOR);
    if (separator >= 0) {
        PathString suffix;
        suffix.Right(dst.Data(), separator + 1);
        SetFileExt(suffix, "");
        if (suffix.Length() > 0 && IsDigits(suffix.Data()))
            dst.Truncate(separator);
    }

    // Three characters are held back for the separator and two digits: maxLen 10 keeps at most 7
    // of the name.
    int limit = maxLen - 3 < 0 ? 0 : maxLen - 3;
    if (dst.Length() > limit)
        dst.Truncate(limit);

    FastString<16> number;
    number.Format("%c%02d", RFILENAME_NUMBER_SEPARATOR, n);
    dst += number.Data();
}

}  // namespace RFileName

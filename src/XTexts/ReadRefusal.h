// Whether a file read for the project yielded all it holds. A file that did
// not is refused with one line that names it, says what is wrong and how to
// mend it: the project is then not opened, so no save can write the part that
// was read over the whole.
#pragma once

#include <initializer_list>
#include <string>

class RDb;

// After db.Read (path): "" when the file was read whole (or is missing or
// empty: it holds nothing to lose), else the refusal. Covers files that are
// not regular files, cannot be read to their end, are not valid in the
// encoding of their byte-order mark, hold a character Windows-1252 cannot
// hold, hold the conflict markers of a line merge, hold a zero byte, or break
// lines with lone carriage returns.
std::string ReadRefusal(const std::string& path, const RDb& db);

// The refusal of a file whose open or read stopped with fault (an
// RFileFault) and the system's error number faultErrno; "" for no fault, a
// missing or an empty file.
std::string FileFaultRefusal(const std::string& path, int fault, int faultErrno);

// After a read that ReadRefusal accepted: "" unless the file holds key lines
// outside FILE_INFO but none of the sections the reader looks for (so what
// it holds would be dropped), else the refusal naming those sections.
std::string UnderstoodRefusal(const std::string& path, const RDb& db,
                              std::initializer_list<const char*> sections);

// "PATH: read as UTF-8 (byte-order mark); the next save writes it in
// Windows-1252" for a file read through a byte-order mark, else "".
std::string ConversionNotice(const std::string& path, const RDb& db);

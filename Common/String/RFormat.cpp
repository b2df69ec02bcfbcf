// The library's own formatter. It knows a fixed, small set of conversions and
// produces the same bytes on every platform, which the runtime's printf family
// does not promise (notably "%f", which gives four decimals here and rounds
// through single precision).
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Common/String/RString.h"

namespace {

constexpr int kDefaultPrecision = 4;
// Widths beyond this are clamped so that a stray format cannot overflow the
// byte count.
constexpr int kMaxWidth = 1 << 20;

// Receives the formatter's bytes: counts them all and stores them when there
// is an output buffer (the caller measured it beforehand).
class Sink {
public:
    explicit Sink(char* out) : out(out) {}

    void Put(char c) {
        if (out)
            out[count] = c;
        count++;
    }
    void Put(const char* text, size_t n) {
        if (out)
            std::memcpy(out + count, text, n);
        count += (long long)n;
    }
    void Repeat(char c, int n) {
        for (int i = 0; i < n; i++)
            Put(c);
    }
    // Fill bytes that right-align a field of n bytes to width.
    void Pad(char fill, int width, size_t n) {
        if (width > 0 && (size_t)width > n)
            Repeat(fill, width - (int)n);
    }
    void Terminate() {
        if (out)
            out[count] = 0;
    }
    long long Count() const { return count; }

private:
    char* out;
    long long count = 0;
};

struct Conversion {
    char fill = ' ';
    int width = 0;
    char conversion = 0;
};

// Digits of value in base 2..16 (upper case) into the end of digits;
// returns the first digit.
char* UnsignedDigits(unsigned long long value, unsigned base, char* end) {
    static const char kDigits[] = "0123456789ABCDEF";
    char* p = end;
    do {
        *--p = kDigits[value % base];
        value /= base;
    } while (value != 0);
    return p;
}

void PutUnsigned(Sink& sink, const Conversion& conv, unsigned long long value, unsigned base) {
    char digits[64];
    char* end = digits + sizeof digits;
    char* first = UnsignedDigits(value, base, end);
    size_t n = (size_t)(end - first);
    sink.Pad(conv.fill, conv.width, n);
    sink.Put(first, n);
}

// The width counts the sign; zero fill goes between the sign and the digits,
// any other fill before the sign.
void PutSigned(Sink& sink, const Conversion& conv, int value) {
    bool negative = value < 0;
    unsigned long long magnitude =
        negative ? 0ull - (unsigned long long)(long long)value : (unsigned long long)value;
    char digits[64];
    char* end = digits + sizeof digits;
    char* first = UnsignedDigits(magnitude, 10, end);
    size_t n = (size_t)(end - first) + (negative ? 1 : 0);
    if (conv.fill == '0') {
        if (negative)
            sink.Put('-');
        sink.Pad('0', conv.width, n);
    } else {
        sink.Pad(conv.fill, conv.width, n);
        if (negative)
            sink.Put('-');
    }
    sink.Put(first, (size_t)(end - first));
}

void PutText(Sink& sink, const Conversion& conv, const char* text) {
    if (text == nullptr)
        text = "(null)";
    size_t n = std::strlen(text);
    sink.Pad(' ', conv.width, n);
    sink.Put(text, n);
}

// "%f": sign, the integer part padded to the width, '.', then exactly
// precision digits. Rounding adds half a unit of the last digit; the digits
// after the point are taken from the sum in single precision. Where single
// precision puts the sum outside its integer part (values beyond about 2^24),
// the digits come from the double sum instead, so they are always digits.
void PutFixed(Sink& sink, const Conversion& conv, double value, int precision) {
    if (value < 0.0)
        sink.Put('-');
    double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) {
        const char* word = std::isnan(magnitude) ? "nan" : "inf";
        sink.Pad(conv.fill, conv.width, 3);
        sink.Put(word, 3);
        return;
    }
    const double scale = std::pow(10.0, precision);
    double sum = magnitude + 0.5 / scale;
    double integerPart = std::floor(sum);
    double fraction = ((double)(float)sum - integerPart) * scale;
    if (fraction < 0.0 || fraction >= scale)
        fraction = (sum - integerPart) * scale;
    long long fractionDigits = (long long)std::floor(fraction);
    if (fractionDigits >= (long long)scale)
        fractionDigits = (long long)scale - 1;

    char integerText[400];
    int n = std::snprintf(integerText, sizeof integerText, "%.0f", integerPart);
    sink.Pad(conv.fill, conv.width, (size_t)n);
    sink.Put(integerText, (size_t)n);
    sink.Put('.');
    if (precision == 0)
        return;
    char digits[32];
    char* end = digits + sizeof digits;
    char* first = UnsignedDigits((unsigned long long)fractionDigits, 10, end);
    sink.Repeat('0', precision - (int)(end - first));
    sink.Put(first, (size_t)(end - first));
}

// Reads '0'/'@' fill, width and ".digit" precision after a '%'. Returns the
// position of the conversion letter, or null for a malformed precision.
const char* ParseSpec(const char* p, Conversion& conv, int& precision) {
    if (*p == '0' || *p == '@')
        conv.fill = *p++;
    while (*p >= '0' && *p <= '9') {
        if (conv.width < kMaxWidth)
            conv.width = conv.width * 10 + (*p - '0');
        p++;
    }
    if (conv.width > kMaxWidth)
        conv.width = kMaxWidth;
    if (*p == '.') {
        p++;
        if (*p < '0' || *p > '9')
            return nullptr;
        precision = *p++ - '0';
    }
    return p;
}

// Runs the format into sink. Returns false at an unknown conversion, with the
// text before it already in the sink.
bool Run(Sink& sink, const char* fmt, va_list args) {
    int precision = kDefaultPrecision;  // stays in force for the rest of the call
    for (const char* p = fmt; *p != 0; p++) {
        if (*p != '%') {
            sink.Put(*p);
            continue;
        }
        Conversion conv;
        p = ParseSpec(p + 1, conv, precision);
        if (p == nullptr)
            return false;
        switch (*p) {
            case '%':
                sink.Put('%');
                break;
            case 'c':
                sink.Put((char)va_arg(args, int));
                break;
            case 'd':
                PutSigned(sink, conv, va_arg(args, int));
                break;
            case 'u':
                PutUnsigned(sink, conv, va_arg(args, unsigned), 10);
                break;
            case 'x':
                PutUnsigned(sink, conv, va_arg(args, unsigned), 16);
                break;
            case 'o':
                PutUnsigned(sink, conv, va_arg(args, unsigned), 8);
                break;
            case 's':
                PutText(sink, conv, va_arg(args, const char*));
                break;
            case 'f':
                PutFixed(sink, conv, va_arg(args, double), precision);
                break;
            default:  // unknown letters, length modifiers and a '%' at the end
                return false;
        }
    }
    return true;
}

int ClampCount(long long count) {
    return count > INT_MAX ? INT_MAX : (int)count;
}

}  // namespace

int FormatLengthV(const char* fmt, va_list args) {
    Sink sink(nullptr);
    if (fmt == nullptr)
        return 0;
    return Run(sink, fmt, args) ? ClampCount(sink.Count()) : -1;
}

int FormatTextLengthV(const char* fmt, va_list args) {
    Sink sink(nullptr);
    if (fmt != nullptr)
        Run(sink, fmt, args);
    return ClampCount(sink.Count());
}

int FormatV(char* out, const char* fmt, va_list args) {
    Sink sink(out);
    bool known = fmt == nullptr || Run(sink, fmt, args);
    sink.Terminate();
    return known ? ClampCount(sink.Count()) : -1;
}

int FormatLength(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = FormatLengthV(fmt, args);
    va_end(args);
    return n;
}

int FormatTextLength(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = FormatTextLengthV(fmt, args);
    va_end(args);
    return n;
}

int Format(char* out, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = FormatV(out, fmt, args);
    va_end(args);
    return n;
}

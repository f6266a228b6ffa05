#include "core/model/json_text_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace model::json {

TextBuffer::~TextBuffer()
{
    std::free(m_data);
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : m_data(other.m_data), m_size(other.m_size), m_capacity(other.m_capacity)
{
    other.m_data = nullptr;
    other.m_size = other.m_capacity = 0;
}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept
{
    if (this != &other) {
        std::free(m_data);
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    return *this;
}

bool TextBuffer::reserveMore(size_t n)
{
    if (m_capacity - m_size >= n)
        return true;
    if (n > std::numeric_limits<size_t>::max() / 2 - m_size)
        return false;
    size_t capacity = m_capacity < 4096 ? 4096 : m_capacity;
    while (capacity - m_size < n)
        capacity *= 2;
    // Large blocks are remapped rather than copied, and pages never written stay unused.
    auto* grown = static_cast<char*>(std::realloc(m_data, capacity));
    if (!grown)
        return false;
    m_data = grown;
    m_capacity = capacity;
    return true;
}

void TextWriter::open(char c)
{
    if (!room(1))
        return;
    separate();
    *m_out.end() = c;
    m_out.grow(1);
    m_comma = false;
}

void TextWriter::close(char c)
{
    if (!room(1))
        return;
    *m_out.end() = c;
    m_out.grow(1);
    m_comma = true;
}

template <typename Int>
void TextWriter::wholeNumber(Int v)
{
    if (!room(24))
        return;
    separate();
    char* p = m_out.end();
    const auto r = std::to_chars(p, p + 24, v);
    m_out.grow(static_cast<size_t>(r.ptr - p));
    m_comma = true;
}

void TextWriter::integer(qint64 v) { wholeNumber(v); }

void TextWriter::unsignedInteger(quint64 v) { wholeNumber(v); }

void TextWriter::boolean(bool v)
{
    if (!room(5))
        return;
    separate();
    std::memcpy(m_out.end(), v ? "true" : "false", v ? 4 : 5);
    m_out.grow(v ? 4 : 5);
    m_comma = true;
}

void TextWriter::null()
{
    if (!room(4))
        return;
    separate();
    std::memcpy(m_out.end(), "null", 4);
    m_out.grow(4);
    m_comma = true;
}

char* TextWriter::formatReal(char* out, double v)
{
    if (!std::isfinite(v))
        v = 0.0;
    if (std::signbit(v)) {
        *out++ = '-';
        v = -v;
    }
    if (v == 0.0) {
        std::memcpy(out, "0.0", 3);
        return out + 3;
    }
    // The shortest digits that read back to v, laid out as the JSON dump always did (printf %g
    // style): fixed notation for decimal exponents from -4 to 15, otherwise d.ddde+XX.
    char sci[40];
    const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    char digits[24];
    int k = 0;
    const char* p = sci;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits[k++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
    const int n = exponent + 1; // position of the decimal point after the first digit
    constexpr int kMinExp = -4;
    constexpr int kMaxExp = 15;
    if (k <= n && n <= kMaxExp) {
        std::memcpy(out, digits, static_cast<size_t>(k));
        std::memset(out + k, '0', static_cast<size_t>(n - k));
        out += n;
        *out++ = '.';
        *out++ = '0';
        return out;
    }
    if (0 < n && n <= kMaxExp) {
        std::memcpy(out, digits, static_cast<size_t>(n));
        out[n] = '.';
        std::memcpy(out + n + 1, digits + n, static_cast<size_t>(k - n));
        return out + k + 1;
    }
    if (kMinExp < n && n <= 0) {
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<size_t>(-n));
        out += -n;
        std::memcpy(out, digits, static_cast<size_t>(k));
        return out + k;
    }
    *out++ = digits[0];
    if (k > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, static_cast<size_t>(k - 1));
        out += k - 1;
    }
    *out++ = 'e';
    int e = n - 1;
    if (e < 0) {
        *out++ = '-';
        e = -e;
    } else {
        *out++ = '+';
    }
    if (e < 10) {
        *out++ = '0';
        *out++ = static_cast<char>('0' + e);
    } else if (e < 100) {
        *out++ = static_cast<char>('0' + e / 10);
        *out++ = static_cast<char>('0' + e % 10);
    } else {
        *out++ = static_cast<char>('0' + e / 100);
        *out++ = static_cast<char>('0' + e / 10 % 10);
        *out++ = static_cast<char>('0' + e % 10);
    }
    return out;
}

void TextWriter::real(double v)
{
    if (!room(32))
        return;
    separate();
    char* p = m_out.end();
    m_out.grow(static_cast<size_t>(formatReal(p, v) - p));
    m_comma = true;
}

namespace {
constexpr char kHex[] = "0123456789abcdef";

// The escape of a character below 0x20, a quote or a backslash.
char* escape(char* out, char16_t c)
{
    *out++ = '\\';
    switch (c) {
    case '"': *out++ = '"'; break;
    case '\\': *out++ = '\\'; break;
    case '\b': *out++ = 'b'; break;
    case '\t': *out++ = 't'; break;
    case '\n': *out++ = 'n'; break;
    case '\f': *out++ = 'f'; break;
    case '\r': *out++ = 'r'; break;
    default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = kHex[(c >> 4) & 0xF];
        *out++ = kHex[c & 0xF];
        break;
    }
    return out;
}
} // namespace

void TextWriter::string(const QString& s)
{
    const auto* in = reinterpret_cast<const char16_t*>(s.constData());
    const size_t n = static_cast<size_t>(s.size());
    // Worst case: six bytes per unit (\u001f), and the quotes.
    if (!room(n * 6 + 2))
        return;
    separate();
    char* out = m_out.end();
    *out++ = '"';
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Eight plain ASCII units at a time: no quote, no backslash, nothing below 0x20.
        while (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
            const __m128i bad = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\\'))),
                _mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)),
                             _mm_xor_si128(_mm_cmpeq_epi16(high, _mm_setzero_si128()), _mm_set1_epi16(-1))));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v)); // room for six bytes a unit
            if (const int mask = _mm_movemask_epi8(bad); mask != 0) {
                const int plain = __builtin_ctz(static_cast<unsigned>(mask)) / 2; // the units before the first to look at
                out += plain;
                i += static_cast<size_t>(plain);
                break;
            }
            out += 8;
            i += 8;
        }
        if (i >= n)
            break;
#endif
        const char16_t c = in[i++];
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\')
                out = escape(out, c);
            else
                *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i < n && in[i] >= 0xDC00 && in[i] <= 0xDFFF) {
                const char32_t u = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (in[i++] - 0xDC00);
                *out++ = static_cast<char>(0xF0 | (u >> 18));
                *out++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (u & 0x3F));
            } else {
                // A lone surrogate has no UTF-8 form; it becomes '?' as in every UTF-8 text of a QString.
                *out++ = '?';
            }
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    *out++ = '"';
    m_out.grow(static_cast<size_t>(out - m_out.end()));
    m_comma = true;
}


namespace {

// The bytes of the character at p (at most `left` bytes there): how many there are, and whether
// they make a well-formed character or only the longest start of one that breaks off (the part
// that one replacement character stands for, as the tree writer replaces it).
struct Utf8Run {
    size_t length;
    bool whole;
};

Utf8Run utf8Character(const unsigned char* p, size_t left)
{
    const unsigned char c = p[0];
    size_t expected = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        expected = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        expected = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        expected = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    size_t k = 1;
    if (k < left && p[k] >= lo && p[k] <= hi) {
        ++k;
        while (k < expected && k < left && p[k] >= 0x80 && p[k] <= 0xBF)
            ++k;
    }
    return {k, k == expected};
}

} // namespace

void TextWriter::string(std::string_view utf8)
{
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    // Worst case: six bytes per byte (\u001f), and the quotes.
    if (!room(n * 6 + 2))
        return;
    separate();
    char* out = m_out.end();
    *out++ = '"';
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Sixteen plain ASCII bytes at a time: no quote, no backslash, nothing below 0x20 or above 0x7F.
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i bad = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                _mm_cmplt_epi8(v, _mm_set1_epi8(0x20))); // signed: bytes from 0x80 count as below too
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v); // the room holds six bytes per byte
            if (const int mask = _mm_movemask_epi8(bad); mask != 0) {
                // The plain bytes before the first one to look at are taken as they are: a text of
                // JSON has a quote every few bytes.
                const int plain = __builtin_ctz(static_cast<unsigned>(mask));
                out += plain;
                i += static_cast<size_t>(plain);
                break;
            }
            out += 16;
            i += 16;
        }
        if (i >= n)
            break;
#endif
        const unsigned char c = in[i];
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\')
                out = escape(out, c);
            else
                *out++ = static_cast<char>(c);
            ++i;
        } else if (const Utf8Run run = utf8Character(in + i, n - i); run.whole) {
            std::memcpy(out, in + i, run.length);
            out += run.length;
            i += run.length;
        } else {
            // Bytes that make no character: one replacement character, as the tree writer puts it.
            *out++ = static_cast<char>(0xEF);
            *out++ = static_cast<char>(0xBF);
            *out++ = static_cast<char>(0xBD);
            i += run.length;
        }
    }
    *out++ = '"';
    m_out.grow(static_cast<size_t>(out - m_out.end()));
    m_comma = true;
}

} // namespace model::json

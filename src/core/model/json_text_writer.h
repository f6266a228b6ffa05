#pragma once
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace model::json {

// A growable byte buffer that owns its memory and never zero-fills what it grows by; for
// documents of a gigabyte, which a std::string or QByteArray would initialise first.
class TextBuffer {
public:
    TextBuffer() = default;
    ~TextBuffer();
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    const char* data() const { return m_data; }
    char* data() { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Room for at least n more bytes; false when memory is exhausted (the buffer is unchanged).
    bool reserveMore(size_t n);
    // The write position; the caller has reserved room and tells how much it used.
    char* end() { return m_data + m_size; }
    void grow(size_t n) { m_size += n; }
    void clear() { m_size = 0; }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// Writes compact JSON text the way the records' JSON form is dumped: keys in the order they are
// given, no blanks, characters beyond ASCII as UTF-8, reals in the shortest form that reads back
// to the same value and always with a decimal point or an exponent. Commas are placed by the
// writer. A failure (memory, or a caller's fail()) makes every later call a no-op.
class TextWriter {
public:
    TextWriter() = default;

    bool ok() const { return !m_failed; }
    void fail() { m_failed = true; }
    // The failure was a lack of memory (not a caller's fail()).
    bool outOfMemory() const { return m_noMemory; }
    TextBuffer take() { return static_cast<TextBuffer&&>(m_out); }
    const TextBuffer& buffer() const { return m_out; }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // A key given as its quoted text with the colon, e.g. key("\"id\":").
    template <size_t N>
    void key(const char (&quotedWithColon)[N])
    {
        if (!room(N + 1))
            return;
        char* p = m_out.end();
        if (m_comma)
            *p++ = ',';
        std::memcpy(p, quotedWithColon, N - 1);
        m_out.grow(static_cast<size_t>(p - m_out.end()) + N - 1);
        m_comma = false;
    }
    // The same as its characters alone (no closing NUL), as a record's description gives them.
    template <size_t N>
    void key(const std::array<char, N>& quotedWithColon)
    {
        if (!room(N + 1))
            return;
        char* p = m_out.end();
        if (m_comma)
            *p++ = ',';
        std::memcpy(p, quotedWithColon.data(), N);
        m_out.grow(static_cast<size_t>(p - m_out.end()) + N);
        m_comma = false;
    }

    void integer(qint64 v);
    void unsignedInteger(quint64 v);
    void boolean(bool v);
    void null();
    // NaN and infinities have no JSON form and are written as 0.0, as the record writers always did.
    void real(double v);
    void string(const QString& s);
    // A UTF-8 text; a byte that starts no well-formed character is written as U+FFFD.
    void string(std::string_view utf8);

    // The text form of a real alone (no comma); at most 32 characters. Returns the end.
    static char* formatReal(char* out, double v);

private:
    void open(char c);
    void close(char c);
    template <typename Int>
    void wholeNumber(Int v);
    // Room for n more bytes plus a comma; false (and failed) when there is none.
    bool room(size_t n)
    {
        if (m_failed)
            return false;
        if (!m_out.reserveMore(n + 1)) {
            m_failed = m_noMemory = true;
            return false;
        }
        return true;
    }
    void separate()
    {
        if (m_comma)
            *m_out.end() = ',', m_out.grow(1);
    }

    TextBuffer m_out;
    bool m_comma = false;
    bool m_failed = false;
    bool m_noMemory = false;
};

} // namespace model::json

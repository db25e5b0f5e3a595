#pragma once

// Holds one SQL text formatted with SQLite's own printf (%d %f %s %q %Q %w).
// Formatting again, clearing or destroying the buffer frees the previous text.
class CppSQLite3Buffer {
public:
    CppSQLite3Buffer() = default;
    ~CppSQLite3Buffer();
    CppSQLite3Buffer(const CppSQLite3Buffer&) = delete;
    CppSQLite3Buffer& operator=(const CppSQLite3Buffer&) = delete;
    CppSQLite3Buffer(CppSQLite3Buffer&& other) noexcept;
    CppSQLite3Buffer& operator=(CppSQLite3Buffer&& other) noexcept;

    // Returns the new text; raises CppSQLite3Exception when SQLite runs out of memory.
    const char* format(const char* fmt, ...);
    void clear();

    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }

private:
    char* m_text = nullptr;
};

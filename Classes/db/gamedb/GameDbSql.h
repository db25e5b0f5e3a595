#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "db/sqlite/CppSQLite3Buffer.h"

// SQL text formatted with SQLite's own printf and nothing else. The format is
// checked while compiling: it must be a constant (never data), and each
// conversion must match its argument:
//   %d   an integer of at most 32 bits      %lld  a 64-bit integer
//   %f   a real (SQLite's formatting: no locale can turn its point into a comma)
//   %q   text to go inside '...'            %Q    text quoted, or NULL for null
//   %w   an identifier to go inside "..."   %%    a percent sign
// Anything else (%s above all, which would splice text unquoted) fails the
// build, as does a count of arguments that differs from the conversions.
namespace gamedb {

namespace sqlformat {

enum class Kind { Int, Int64, Real, Text };

template <class T>
consteval Kind kindOf()
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool> || (std::is_integral_v<U> && sizeof(U) <= 4)) {
        return Kind::Int;
    } else if constexpr (std::is_integral_v<U>) {
        return Kind::Int64;
    } else if constexpr (std::is_floating_point_v<U>) {
        return Kind::Real;
    } else {
        static_assert(std::is_same_v<U, std::string> || std::is_same_v<std::decay_t<U>, const char*> ||
                          std::is_same_v<std::decay_t<U>, char*>,
                      "an SQL argument is an integer, a real or a text");
        return Kind::Text;
    }
}

// Called only when a format is wrong; not being constexpr, it makes the
// compiler reject the constant evaluation and name the fault.
inline void sql_format_error_unsupported_conversion() {}
inline void sql_format_error_argument_kind_mismatch() {}
inline void sql_format_error_too_few_arguments() {}
inline void sql_format_error_too_many_arguments() {}

}  // namespace sqlformat

template <class... Args>
class SqlFormat {
public:
    consteval SqlFormat(const char* text) : m_text(text) { check(text); }

    const char* text() const { return m_text; }

private:
    static consteval void check(const char* text)
    {
        using sqlformat::Kind;
        constexpr Kind kinds[] = {sqlformat::kindOf<Args>()..., Kind::Int};
        constexpr std::size_t count = sizeof...(Args);
        std::size_t used = 0;
        for (const char* p = text; *p != '\0'; ++p) {
            if (*p != '%') {
                continue;
            }
            ++p;
            Kind wanted = Kind::Int;
            if (*p == '%') {
                continue;
            } else if (*p == 'd') {
                wanted = Kind::Int;
            } else if (p[0] == 'l' && p[1] == 'l' && p[2] == 'd') {
                wanted = Kind::Int64;
                p += 2;
            } else if (*p == 'f') {
                wanted = Kind::Real;
            } else if (*p == 'q' || *p == 'Q' || *p == 'w') {
                wanted = Kind::Text;
            } else {
                sqlformat::sql_format_error_unsupported_conversion();
            }
            if (used >= count) {
                sqlformat::sql_format_error_too_few_arguments();
            }
            if (kinds[used] != wanted) {
                sqlformat::sql_format_error_argument_kind_mismatch();
            }
            ++used;
        }
        if (used != count) {
            sqlformat::sql_format_error_too_many_arguments();
        }
    }

    const char* m_text;
};

// The format of the given arguments; the arguments decide the parameters, the
// format only converts.
template <class... Args>
using SqlFormatFor = SqlFormat<std::type_identity_t<Args>...>;

namespace sqlformat {

inline int pass(bool value) { return value ? 1 : 0; }
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 4)
int pass(T value)
{
    return static_cast<int>(value);
}
template <class T>
    requires(std::is_integral_v<T> && sizeof(T) > 4)
long long pass(T value)
{
    return static_cast<long long>(value);
}
inline double pass(double value) { return value; }
inline double pass(float value) { return value; }
inline const char* pass(const std::string& value) { return value.c_str(); }
inline const char* pass(const char* value) { return value; }

}  // namespace sqlformat

// Holds one formatted SQL text for the length of an operation; freed when the
// holder goes away, an exception included.
class SqlText {
public:
    template <class... Args>
    explicit SqlText(SqlFormatFor<Args...> format, const Args&... args)
    {
        m_buffer.format(format.text(), sqlformat::pass(args)...);
    }
    SqlText(const SqlText&) = delete;
    SqlText& operator=(const SqlText&) = delete;

    const char* c_str() const { return m_buffer.c_str(); }
    operator const char*() const { return m_buffer.c_str(); }

private:
    CppSQLite3Buffer m_buffer;
};

}  // namespace gamedb

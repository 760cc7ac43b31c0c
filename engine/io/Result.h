// Results of file and format code: a value, or one message meant for a person that names the file
// or record and what is wrong. Owned by engine/io; nothing here logs or throws: the caller decides
// what to tell the player or the log.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine
{
/// An error carried as a value; `message` names what is wrong and where.
struct Error
{
    std::string message;
};

/// Either a value or an Error; test with Ok() before taking Value().
template <class T> class [[nodiscard]] Result
{
public:
    /// A successful result holding `value`.
    Result(T value) : m_value(std::move(value)) {}
    /// A failed result carrying `error`.
    Result(Error error) : m_error(std::move(error.message)) {}

    /// True when the result holds a value.
    bool Ok() const { return m_value.has_value(); }
    /// Same as Ok().
    explicit operator bool() const { return Ok(); }
    /// The value; only valid when Ok().
    T& Value() { return *m_value; }
    /// The value; only valid when Ok().
    const T& Value() const { return *m_value; }
    /// The value moved out; only valid when Ok().
    T Take() { return std::move(*m_value); }
    /// The error message; empty when Ok().
    const std::string& ErrorMessage() const { return m_error; }

private:
    std::optional<T> m_value;
    std::string m_error;
};

/// A result with no value: success or an Error.
template <> class [[nodiscard]] Result<void>
{
public:
    /// A success.
    Result() = default;
    /// A failure carrying `error`.
    Result(Error error) : m_failed(true), m_error(std::move(error.message)) {}

    /// True on success.
    bool Ok() const { return !m_failed; }
    /// Same as Ok().
    explicit operator bool() const { return Ok(); }
    /// The error message; empty on success.
    const std::string& ErrorMessage() const { return m_error; }

private:
    bool m_failed = false;
    std::string m_error;
};

/// Success or an error message.
using Status = Result<void>;

} // namespace engine

/// Propagation inside a function that returns a Result or a Status: evaluates `expr` (a Result<U>);
/// on failure returns its Error from the enclosing function, else moves the value into `target`.
#define ENGINE_TRY_ASSIGN(target, expr)                                                                                \
    do                                                                                                                 \
    {                                                                                                                  \
        auto engineTryResult = (expr);                                                                                 \
        if (!engineTryResult)                                                                                          \
        {                                                                                                              \
            return ::engine::Error{engineTryResult.ErrorMessage()};                                                    \
        }                                                                                                              \
        target = engineTryResult.Take();                                                                               \
    } while (0)

/// Propagation of a Status (or a Result whose value is not needed): on failure returns its Error
/// from the enclosing function.
#define ENGINE_TRY(expr)                                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        auto engineTryResult = (expr);                                                                                 \
        if (!engineTryResult)                                                                                          \
        {                                                                                                              \
            return ::engine::Error{engineTryResult.ErrorMessage()};                                                    \
        }                                                                                                              \
    } while (0)

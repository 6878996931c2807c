#pragma once
// Expected failures as values: a Status for operations without a value, a Result<T> for those with
// one. Both carry an Error with a kind that callers branch on and a message key the screens show.

#include <optional>
#include <utility>
#include <variant>

#include <QString>

namespace qf {

enum class ErrorKind
{
    Argument,
    NotFound,
    Io,
    Sql,
    Format,
    Type,
    Offline,
    Network,
    AppTooOld,
    DamagedDownload,
    BadPack,
    Keychain,
    NoSite, // the site an operation needs is not set
    Other,
};

// Text of a kind for logs ("sql", "offline", ...).
QString errorKindName(ErrorKind kind);

struct Error
{
    ErrorKind kind = ErrorKind::Other;
    QString key;    // message key or the message itself, shown to the user
    QString detail; // for logs; never shown as is

    QString toString() const;
};

class [[nodiscard]] Status
{
public:
    Status() = default;
    Status(Error error) : m_error(std::move(error)) {}

    static Status ok() { return {}; }
    static Status failure(ErrorKind kind, QString key, QString detail = {})
    {
        return Status(Error{kind, std::move(key), std::move(detail)});
    }

    bool isOk() const { return !m_error.has_value(); }
    explicit operator bool() const { return isOk(); }
    // Only valid when the status is a failure.
    const Error& error() const { return *m_error; }
    QString toString() const { return isOk() ? QStringLiteral("ok") : m_error->toString(); }

private:
    std::optional<Error> m_error;
};

template <class T> class [[nodiscard]] Result
{
public:
    // A default value (needed by QFuture and containers); prefer the explicit forms.
    Result() = default;
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_value(std::move(error)) {}

    static Result failure(ErrorKind kind, QString key, QString detail = {})
    {
        return Result(Error{kind, std::move(key), std::move(detail)});
    }

    bool isOk() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return isOk(); }

    // Only valid when isOk().
    const T& value() const& { return std::get<T>(m_value); }
    T& value() & { return std::get<T>(m_value); }
    T&& value() && { return std::get<T>(std::move(m_value)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    // Only valid when !isOk().
    const Error& error() const { return std::get<Error>(m_value); }
    Status status() const { return isOk() ? Status() : Status(error()); }

    T valueOr(T fallback) const { return isOk() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_value;
};

} // namespace qf

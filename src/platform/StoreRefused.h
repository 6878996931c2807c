#pragma once
// A store's refusal to write: an audio pack larger than the room left, for instance. Thrown by the
// install that hits it; the problem record files it under "data".

#include <exception>
#include <string>

#include <QString>

namespace qf {

enum class StoreRefusal
{
    NoRoom,
};

// "noRoom".
QString storeRefusalName(StoreRefusal reason);

class StoreRefused : public std::exception
{
public:
    StoreRefused(StoreRefusal reason, qint64 bytes, QString detail = {});

    StoreRefusal reason() const { return m_reason; }
    // How many bytes were to be written.
    qint64 bytes() const { return m_bytes; }
    const QString& detail() const { return m_detail; }
    // "StoreRefused(noRoom)".
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    StoreRefusal m_reason;
    qint64 m_bytes;
    QString m_detail;
    std::string m_what;
};

} // namespace qf

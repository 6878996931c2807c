#pragma once
// The typed form of a signature ID's private key: 60 characters of a 32-letter alphabet without
// look-alikes, in 12 groups of 5, whose last 8 characters are check digits. Lower case and any
// separators are forgiven when it is typed back in; nothing else is.

#include <array>
#include <string>

#include <QString>

#include "platform/Errors.h"

namespace qf {

// A typed ID that cannot be read; key() is one of "app.sig_in_length", "app.sig_in_char",
// "app.sig_in_check". what() reads "BadTypedId(<key>)".
class BadTypedId : public QfError
{
public:
    explicit BadTypedId(QString key);

    const QString& key() const { return message(); }
    const char* what() const noexcept override { return m_printed.c_str(); }

private:
    std::string m_printed;
};

// The typed form (71 characters with hyphens) of a private key in hex of at most 64 digits.
// Throws QfError of kind Format when the text is not such hex.
QString idToTypedText(const QString& hex);

// The 64 lower-case hex digits of a typed ID. Throws BadTypedId.
QString idFromTypedText(const QString& text);

// The 8 check digits (0 to 31) of a private key in hex (padded to 64 digits first).
std::array<int, 8> typedCheck(const QString& hex);

} // namespace qf

/*
 * Describes a caught exception as text: its message, read as UTF-8, and the name of its dynamic
 * type.
 */
#include "platform/CaughtError.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace qf {

QString caughtText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

QString caughtType(const std::exception& error)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it must be released with std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : typeid(error).name());
}

} // namespace qf

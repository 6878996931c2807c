#pragma once
// What is reported of an exception caught at a component boundary.

#include <exception>

#include <QString>

namespace qf {

// The message of the error.
QString caughtText(const std::exception& error);
// The error's demangled type; C++ errors carry no stack, so it stands in for one.
QString caughtType(const std::exception& error);

} // namespace qf

/*
 * Loads the shared test vectors once and turns their strings into QString. A file that cannot be
 * read or parsed records a test failure and leaves an empty object.
 */
#include "Vectors.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qf::test {

const Json& communityVectors()
{
    // Runs on the first call only, so a failure is recorded in the test that makes that call, and
    // later calls get the same stored value.
    static const Json vectors = [] {
        QFile file(QStringLiteral(QF_VECTOR_DIR "/vectors.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read vectors.json";
            return Json::object();
        }
        const auto parsed = parseJson(file.readAll());
        if (!parsed) {
            ADD_FAILURE() << "vectors.json does not parse";
            return Json::object();
        }
        return *parsed;
    }();
    return vectors;
}

QString vectorText(const Json& value)
{
    // A lone surrogate has no valid UTF-8 form, so such text arrives as numbers: {"u16": [55357]}
    // becomes one QChar. A value that is neither this form nor a string gives a null QString.
    if (value.is_object() && value.contains("u16")) {
        QString text;
        for (const Json& unit : value["u16"])
            text += QChar(char16_t(unit.get<int>()));
        return text;
    }
    return value.is_string() ? fromStd(value.get<std::string>()) : QString();
}

} // namespace qf::test

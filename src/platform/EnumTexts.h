#pragma once
// An enum's texts in one table of {value, text} rows, and the two lookups over it, so that a kind
// is an enum inside the program and its stored or sent text is written once, beside its value.

#include <array>
#include <cstddef>
#include <optional>

#include <QString>
#include <QStringView>

namespace qf {

template <class E> struct EnumText
{
    E value;
    QStringView text;
};

// The text of `value`; empty when the table has no row for it.
template <class E, std::size_t N> QString enumText(const EnumText<E> (&table)[N], E value)
{
    for (const EnumText<E>& row : table)
        if (row.value == value)
            return row.text.toString();
    return {};
}

// The texts of a table in its order, as a list of allowed values.
template <class E, std::size_t N> constexpr std::array<QStringView, N> enumTexts(const EnumText<E> (&table)[N])
{
    std::array<QStringView, N> texts{};
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = table[i].text;
    return texts;
}

// The value whose text is exactly `text`; nothing for any other text.
template <class E, std::size_t N> std::optional<E> enumFromText(const EnumText<E> (&table)[N], QStringView text)
{
    for (const EnumText<E>& row : table)
        if (row.text == text)
            return row.value;
    return std::nullopt;
}

} // namespace qf

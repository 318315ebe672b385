/*
 * Prints Qt strings as text in gtest failures, through overloads found by argument-dependent
 * lookup.
 */
#pragma once

// Readable gtest output for Qt's text types.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

// Items a and b give {a|b}; an empty list and one empty item both give {}.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

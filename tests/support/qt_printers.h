/*
 * Gives GoogleTest readable text for Qt values; it picks each overload by the value's type through
 * argument-dependent lookup when an assertion fails.
 */
#pragma once

#include <optional>
#include <ostream>

#include <QByteArray>
#include <QSize>
#include <QString>

// Readable Qt values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}

#pragma once

// Tables of test cases kept as JSON arrays beside their tests, so that the browser tests
// of the pages read the very same rows.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <stdexcept>
#include <string>

namespace suite_test {

// The array in the file at `path`; a missing or broken file throws, so the suite's
// instantiation fails loudly instead of running no rows.
inline QJsonArray readTable(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("cannot read ") + path);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().isEmpty())
        throw std::runtime_error(std::string("no table in ") + path);
    return document.array();
}

} // namespace suite_test

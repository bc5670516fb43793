// Conversion between the engine's Windows-1252 texts and Qt's strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString ToQString(std::string_view ansi);
std::string FromQString(const QString& text);

// The window layer's link to the engine: UTF-8 conversion at the Qt boundary.
#include "platform/QtText.h"

#include "base/Text.h"

QString ToQString(std::string_view ansi) { return QString::fromStdString(Cp1252ToUtf8(ansi)); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

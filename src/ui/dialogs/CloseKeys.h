// Closing a tool window from the keyboard: Esc, or one letter in either case, wherever the focus is inside it.
#pragma once

#include <QChar>

class QWidget;

// Watches the window and every control it holds now; a null letter leaves Esc alone.
void CloseOnKeys(QWidget* window, QChar letter = QChar());

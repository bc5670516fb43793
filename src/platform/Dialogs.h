// Message boxes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// A modal box with the text and an OK button, titled with the application's name. Windows-1252 text.
void ShowMessage(std::string_view text);

// While set, ShowMessage hands its text here instead of opening a box (tests, headless runs). Returns the
// previous hook.
using TMessageHook = std::function<void(const std::string& text)>;
TMessageHook SetMessageHook(TMessageHook hook);

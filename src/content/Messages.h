// How content code reports a notice the game shows as a message box (it never opens a window itself).
#pragma once

#include <functional>
#include <string_view>

using TMessageCallback = std::function<void(std::string_view message)>;

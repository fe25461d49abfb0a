#pragma once

#include <functional>
#include <string>

namespace tavik {

// The library shows its few boxes (the database cannot be opened, a facade
// object cannot be set up) through this hook, which the program installs.
// Line breaks in the text are a carriage return alone. Without a hook the
// text goes to standard error.
using MessageHook = std::function<void(const std::string& text)>;

void setMessageHook(MessageHook hook);
void showLibraryMessage(const std::string& text);

} // namespace tavik

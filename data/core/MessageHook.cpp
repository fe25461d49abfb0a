/*
 * Holds one process-wide hook behind a mutex, so it can be replaced while other threads show
 * messages.
 */
#include "core/MessageHook.h"

#include <iostream>
#include <mutex>

namespace tavik {

namespace {
std::mutex hookMutex;
MessageHook currentHook;
} // namespace

void setMessageHook(MessageHook hook) {
    std::lock_guard lock(hookMutex);
    currentHook = std::move(hook);
}

void showLibraryMessage(const std::string& text) {
    MessageHook hook;
    {
        // Copied so the hook runs unlocked: one that calls back into either function here would
        // otherwise deadlock.
        std::lock_guard lock(hookMutex);
        hook = currentHook;
    }
    if (hook) {
        hook(text);
        return;
    }
    // On a terminal, a lone carriage return would overwrite the line before.
    std::string line = text;
    for (char& c : line)
        if (c == '\r')
            c = '\n';
    std::cerr << "TavikDll: " << line << std::endl;
}

} // namespace tavik

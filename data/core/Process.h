#pragma once

#include <sys/types.h>

namespace tavik {

// This process's ID. A desk's kept sessions ask it each time a library
// object is made, to tell a child a fork made from the desk that made
// them; the kernel is asked once, and again in each such child.
pid_t thisProcess() noexcept;

} // namespace tavik

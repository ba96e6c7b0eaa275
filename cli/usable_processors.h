// SPDX-License-Identifier: GPL-3.0-or-later
// The processors that this process may run on.
#pragma once

#include <cstddef>

namespace morvanel {

// The processors that the process may run on (taskset, a container's
// share), one at least: what lot computes on by default.
std::size_t UsableProcessors();

} // namespace morvanel

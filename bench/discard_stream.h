// SPDX-License-Identifier: GPL-3.0-or-later
// A stream buffer that keeps nothing, for the benchmarks that write.
#pragma once

#include <streambuf>

namespace morvanel {

// The rows are written but not stored.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

} // namespace morvanel

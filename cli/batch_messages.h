// SPDX-License-Identifier: GPL-3.0-or-later
// The messages of a file of loans, buffered as its rows are: each goes out
// whole in one write, after the rows before it.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace morvanel {

class BatchMessages {
public:
    BatchMessages(std::ostream& out, std::ostream& err) : out(out), err(err) { }

    // Called before the messages go out, and after: the line of progress
    // is taken off the terminal and drawn again.
    std::function<void()> beforeWriting = [] {};
    std::function<void()> afterWriting = [] {};

    // Messages already as the standard error shows them, each on its line.
    void Add(std::string_view messages);

    // The same, one message after the program's name.
    void Tell(std::string_view message);

    // The rows written so far, then the messages, in writes of whole
    // messages. False once either output failed: then the messages are
    // dropped, the output's fault being all there is left to say.
    bool Flush();

    // Whether the standard error failed.
    bool ErrorsLost() const { return errorsLost; }

private:
    std::ostream& out;
    std::ostream& err;
    std::string pending;
    bool errorsLost = false;
};

} // namespace morvanel

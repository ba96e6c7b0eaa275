// SPDX-License-Identifier: GPL-3.0-or-later
// Buffering the messages of a file of loans, written out in whole messages.
#include "cli/batch_messages.h"

#include "cli/diagnostics.h"

namespace morvanel {

namespace {

// About as much as the output's own buffer: messages cost then no more than
// rows.
constexpr std::size_t bufferedBytes = 1 << 15;

} // namespace

void BatchMessages::Add(std::string_view messages)
{
    if (!pending.empty() && pending.size() + messages.size() > bufferedBytes)
        Flush();
    pending.append(messages);
}

void BatchMessages::Tell(std::string_view message)
{
    std::string text;
    AppendMessage(text, message);
    Add(text);
}

bool BatchMessages::Flush()
{
    if (!out.flush()) {
        pending.clear();
        return false;
    }
    if (pending.empty() || errorsLost)
        return !errorsLost;
    beforeWriting();
    // The error's own buffer takes the whole of pending, written at once.
    err.write(pending.data(), static_cast<std::streamsize>(pending.size()));
    errorsLost = !err.flush();
    pending.clear();
    afterWriting();
    return !errorsLost;
}

} // namespace morvanel

// SPDX-License-Identifier: GPL-3.0-or-later
// Buffering the messages of a file of loans, written out in whole messages.
#include "cli/batch_messages.h"

#include "cli/diagnostics.h"

namespace morvanel {

namespace {

// As much as the standard error's own buffer holds, so that the messages
// pending go out in one write; as many bytes a write as the rows have.
constexpr std::size_t bufferedBytes = 1 << 16;

} // namespace

void BatchMessages::Add(std::string_view messages)
{
    // Whole messages at a time, each ended by its line break.
    while (!messages.empty()) {
        const std::size_t room = bufferedBytes > pending.size() ? bufferedBytes - pending.size() : 0;
        std::size_t whole = messages.size() <= room ? messages.size() : messages.rfind('\n', room) + 1;
        if (whole == 0 || whole > messages.size()) {
            if (!pending.empty()) {
                Flush();
                continue;
            }
            whole = messages.find('\n') + 1; // a message longer than the buffer, alone
            whole = whole == 0 ? messages.size() : whole;
        }
        pending.append(messages.substr(0, whole));
        messages.remove_prefix(whole);
    }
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

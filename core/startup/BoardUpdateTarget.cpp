/*
 * Adapts one board's identity queries, its reset function and its flash erase and write objects to
 * the UpdateTarget interface. Each request gets kTries and the target's cancel event, and each
 * result is reduced to 1 or 0. A query copies its text out of BoardIdentity only when it
 * succeeded.
 */
#include "core/startup/BoardUpdateTarget.h"

#include "core/boards/shared/FlashErase.h"
#include "core/boards/shared/FlashWrite.h"
#include "core/boards/shared/BoardIdentity.h"

BoardUpdateTarget::BoardUpdateTarget(std::string boardName, std::string pattern, BoardIdentity& identity,
                                     Reset reset, FlashErase& erase, FlashWrite& write)
    : UpdateTarget(std::move(boardName), std::move(pattern)), identity_(identity), reset_(std::move(reset)),
      erase_(erase), write_(write) {}

int BoardUpdateTarget::queryId(std::string& text) {
    return identity_.queryId(text, kTries, cancel());
}

int BoardUpdateTarget::versionText(std::string& text) {
    const int ok = identity_.queryApplicationText(kTries, cancel());
    // On a failed query, text is left as the caller passed it.
    if (ok) identity_.applicationId().get(text);
    return ok;
}

int BoardUpdateTarget::versionTextAlt(std::string& text) {
    const int ok = identity_.queryBootLoaderText(kTries, cancel());
    if (ok) identity_.bootLoaderId().get(text);
    return ok;
}

int BoardUpdateTarget::reset(bool toApplication) {
    // Inverts the sense: toApplication true calls the reset with toBootLoader false.
    return reset_(!toApplication, cancel());
}

// The whole application area: address 0, count 0.
int BoardUpdateTarget::erase() {
    // A reply with nonzero status counts as a failure, exactly like no reply.
    return erase_.erase(0, 0, kTries, cancel()) && erase_.status() == 0 ? 1 : 0;
}

// The reply names the record's address (that answers the request); its status says whether the
// board wrote it.
int BoardUpdateTarget::write(const std::uint8_t* buffer, std::size_t length) {
    // Short-circuit: the status is read only when the write request itself succeeded.
    return write_.write(buffer, length, kTries, cancel()) && write_.status() == 0 ? 1 : 0;
}

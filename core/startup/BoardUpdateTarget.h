#pragma once
// The update target of one board over its link: the identification texts of BoardIdentity, the reset
// (command 2: 0xAA runs the application, 0xBB enters the boot loader; power control on the SMC, boot
// control on the analog and PBX boards), and its flash erase and write. A request counts only with
// the board's status 0, for the writes as for the erase.

#include "core/startup/UpdateTarget.h"

#include <functional>

class BoardIdentity;
class FlashErase;
class FlashWrite;

class BoardUpdateTarget : public UpdateTarget {
public:
    // Sends the reset once (toBootLoader: 0xBB, else 0xAA) without waiting for an answer.
    using Reset = std::function<int(bool toBootLoader, plat::Event* cancel)>;

    BoardUpdateTarget(std::string boardName, std::string pattern, BoardIdentity& identity, Reset reset,
                      FlashErase& erase, FlashWrite& write);

    int queryId(std::string& text) override;
    int versionText(std::string& text) override;
    int versionTextAlt(std::string& text) override;
    int reset(bool toApplication) override;
    int erase() override;
    int write(const std::uint8_t* buffer, std::size_t length) override;

private:
    BoardIdentity& identity_;
    Reset reset_;
    FlashErase& erase_;
    FlashWrite& write_;
};

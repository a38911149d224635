#pragma once
// The update target of one board over its link: the identification texts of BoardIdentity, command 2
// to reset it (power control on the SMC, boot control on the analog and PBX boards, the same bytes),
// and its flash erase and write.

#include "core/startup/UpdateTarget.h"

class BoardIdentity;
class BootControl;
class FlashErase;
class FlashWrite;

class BoardUpdateTarget : public UpdateTarget {
public:
    BoardUpdateTarget(std::string boardName, std::string pattern, BoardIdentity& identity, BootControl& boot,
                      FlashErase& erase, FlashWrite& write);

    int queryId(std::string& text) override;
    int versionText(std::string& text) override;
    int versionTextAlt(std::string& text) override;
    int reset(bool toApplication) override;
    int erase() override;
    int write(const std::uint8_t* buffer, std::size_t length) override;

private:
    BoardIdentity& identity_;
    BootControl& boot_;
    FlashErase& erase_;
    FlashWrite& write_;
};

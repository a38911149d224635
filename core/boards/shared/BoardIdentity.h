#pragma once
// The identification texts of one board and the routing of its text replies (codes 0 and 1).
// Character 28 of a text tells which program answered: 'A' the application, 'B' the boot loader; a
// text of fewer than 29 characters is neither. The reply goes to the application-id or boot-loader-id
// text by that character. The PBX board's extra-id (identity) text takes every text reply of the PBX
// board; the analog and SMC extra-id texts take a reply only while their own request is pending, and
// only from their own board.

#include "core/feature/BoardFeature.h"
#include "core/feature/BoardTextModel.h"

#include <atomic>
#include <cstdint>
#include <string>

class BoardIdentity : public BoardFeature {
public:
    enum class Board { Smc, Analog, Pbx };
    static constexpr std::size_t kProgramIndex = 28;

    // Registers for codes 0 and 1 of the board on its link; the destructor takes itself out again.
    BoardIdentity(FramedComm& link, Board board);
    ~BoardIdentity() override;
    BoardIdentity(const BoardIdentity&) = delete;
    BoardIdentity& operator=(const BoardIdentity&) = delete;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    BoardTextModel& applicationId() { return application_; }
    BoardTextModel& bootLoaderId() { return bootLoader_; }
    BoardTextModel& extraId() { return extra_; }

    // The identification query (command 1, no data) into the extra-id text; the text on success.
    int queryId(std::string& text, std::uint32_t count, plat::Event* cancel,
                RequestOutcome* outcome = nullptr);
    // The application version text query (command 1, byte 1) and the boot-loader one (byte 0).
    int queryApplicationText(std::uint32_t count, plat::Event* cancel, RequestOutcome* outcome = nullptr);
    int queryBootLoaderText(std::uint32_t count, plat::Event* cancel, RequestOutcome* outcome = nullptr);

    bool extraPending() const { return pending_.load() != 0; }
    // 'A', 'B', or 0 for a text too short to tell.
    static char programOf(const std::uint8_t* data, std::size_t length);
    static bool isBootLoaderText(const std::string& text) {
        return text.size() > kProgramIndex && text[kProgramIndex] == 'B';
    }

private:
    const Board board_;
    std::atomic<std::uint32_t> pending_{0};
    BoardTextModel application_;
    BoardTextModel bootLoader_;
    BoardTextModel extra_;
};

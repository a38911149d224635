#pragma once
// One identification text of a board (identity, application version or boot-loader version): the text
// as an ObservableString, waiters through an embedded BoardResult, and its request (command 1 with the
// model's data bytes).

#include "core/feature/BoardCommand.h"
#include "core/feature/BoardResult.h"
#include "core/model/ObservableValues.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class FramedComm;

class BoardTextModel : public ObservableString {
public:
    static constexpr std::uint8_t kQueryCommand = 1;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::size_t kMinLength = 5;
    static constexpr std::size_t kMaxLength = 300;
    static constexpr std::size_t kMaxCharacters = 100;

    // expectedFlag, when given, is raised before every send (the identity request's pending mark).
    BoardTextModel(FramedComm& link, int board, std::vector<std::uint8_t> requestData,
                   std::atomic<std::uint32_t>* expectedFlag = nullptr);

    void attachWaiter(BoardCommand* command, std::uint32_t id, int uiThread) {
        result_.attachWaiter(command, id, uiThread);
    }
    void detachWaiter(BoardCommand* command) { result_.detachWaiter(command); }
    BoardResult& result() { return result_; }

    // The request pattern: attach, execute(count, cancel, timeoutMs), detach. Any reply answers.
    int request(std::uint32_t count, plat::Event* cancel, std::uint32_t timeoutMs = kTimeoutMs,
                RequestOutcome* outcome = nullptr);
    // Stores a text reply (system code page) with notification and signals the waiters, also when
    // the text did not change.
    void store(const std::uint8_t* data, std::size_t length);

    // The system code page (Windows-1252) to UTF-8; stops at a NUL; more than 100 characters: empty.
    static std::string decodeText(const std::uint8_t* data, std::size_t length);

private:
    class Request : public BoardCommand {
    public:
        explicit Request(BoardTextModel& model) : model_(model) {}
        bool send() override;

    private:
        BoardTextModel& model_;
    };

    FramedComm& link_;
    const int board_;
    const std::vector<std::uint8_t> requestData_;
    std::atomic<std::uint32_t>* const expectedFlag_;
    BoardResult result_;
};

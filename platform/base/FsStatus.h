#pragma once
// Outcome of a device file-system operation: an error code, and a message that names the device path
// and the reason, ready for the debug output or a message to the operator.

#include <string>
#include <system_error>
#include <utility>

namespace plat {

class FsStatus {
public:
    FsStatus() = default;
    FsStatus(std::error_code code, std::string message) : code_(code), message_(std::move(message)) {}
    static FsStatus fail(std::errc error, std::string message) {
        return FsStatus(std::make_error_code(error), std::move(message));
    }

    bool ok() const { return !code_; }
    explicit operator bool() const { return ok(); }
    const std::error_code& code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    std::error_code code_;
    std::string message_;
};

} // namespace plat

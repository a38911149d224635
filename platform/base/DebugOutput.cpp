/*
 * Formats printf-style text and sends every line through one process-wide Sink. The Sink hands the
 * line to a test capture function, or else to stderr, and appends it to a size-capped log file
 * when a path is set. debugf, debugRaw, debugHexDump and write drop their lines while output is
 * disabled; logAlways always writes. The Sink's mutex orders lines from all threads and guards the
 * file state that setLogFile and setSink change.
 */
#include "platform/base/DebugOutput.h"

#include "platform/base/Tick.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace plat {

namespace {

struct Sink {
    std::mutex mutex;
    std::function<void(std::string_view)> extra;
    std::string filePath;
    std::size_t maxBytes = 1u << 20;
    std::FILE* file = nullptr;
    std::size_t fileBytes = 0;

    ~Sink() {
        if (file) std::fclose(file);
    }

    // Opened for append and measured from its end, so bytes left by an earlier run count toward
    // the rotation size; on failure the file stays null and the next line tries again.
    void openFile() {
        file = std::fopen(filePath.c_str(), "a");
        fileBytes = 0;
        if (file) {
            std::fseek(file, 0, SEEK_END);
            const long pos = std::ftell(file);
            fileBytes = pos > 0 ? static_cast<std::size_t>(pos) : 0;
        }
    }

    void emit(std::string_view text) {
        std::lock_guard lock(mutex);
        if (extra)
            extra(text);
        else
            std::fwrite(text.data(), 1, text.size(), stderr);
        if (!filePath.empty()) {
            // Rotates before a line would pass the cap: with 1 MiB (1048576) and 1048500 bytes
            // written, a 100-byte line moves the file to "<path>.1" and starts a new one.
            if (file && fileBytes + text.size() > maxBytes) {
                std::fclose(file);
                file = nullptr;
                std::rename(filePath.c_str(), (filePath + ".1").c_str());
            }
            if (!file) openFile();
            if (file) {
                std::fwrite(text.data(), 1, text.size(), file);
                std::fflush(file);
                fileBytes += text.size();
            }
        }
    }
};

// Built on first use; its destructor closes the log file at exit.
Sink& sink() {
    static Sink s;
    return s;
}

std::atomic<bool> g_enabled{false};

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // Measures first on a copy, since one vsnprintf uses up a va_list; the second call writes the
    // n characters and the terminating NUL.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A format that yields nothing, or an encoding error, gives an empty string.
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

std::string withPrefix(const char* where, const std::string& body) {
    std::string line = formatString("%08X :: ", tickCount());
    if (where && *where) {
        line += where;
        line += ' ';
    }
    line += body;
    // A body that already ends in a newline, "\r\n" included, gets no second one.
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}

} // namespace

bool DebugOutput::enabled() {
    return g_enabled.load(std::memory_order_relaxed);
}
void DebugOutput::setEnabled(bool on) {
    g_enabled.store(on, std::memory_order_relaxed);
}

void DebugOutput::setLogFile(const std::string& hostPath, std::size_t maxBytes) {
    auto& s = sink();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.filePath = hostPath;
    s.maxBytes = maxBytes;
}

void DebugOutput::setSink(std::function<void(std::string_view)> fn) {
    auto& s = sink();
    std::lock_guard lock(s.mutex);
    s.extra = std::move(fn);
}

void DebugOutput::resetSink() {
    setSink(nullptr);
}

void DebugOutput::write(std::string_view text) {
    if (enabled()) sink().emit(text);
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

void debugf(const char* where, const char* format, ...) {
    if (!DebugOutput::enabled()) return;
    va_list args;
    va_start(args, format);
    const std::string body = vformat(format, args);
    va_end(args);
    sink().emit(withPrefix(where, body));
}

void debugRaw(const char* format, ...) {
    if (!DebugOutput::enabled()) return;
    va_list args;
    va_start(args, format);
    const std::string body = vformat(format, args);
    va_end(args);
    sink().emit(body);
}

void logAlways(const char* where, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string body = vformat(format, args);
    va_end(args);
    sink().emit(withPrefix(where, body));
}

void debugHexDump(const char* header, const std::uint8_t* data, std::size_t length, std::size_t cap) {
    if (!DebugOutput::enabled()) return;
    const std::size_t n = (cap != 0 && length > cap) ? cap : length;
    std::string text = header ? header : "";
    for (std::size_t i = 0; i < n; ++i) {
        // Each row of 16 starts on a new line, so 20 bytes give the header line, a row of 16 and a
        // row of 4.
        if (i % 16 == 0) text += "\n";
        text += formatString("%02X ", data[i]);
    }
    text += "\n";
    sink().emit(withPrefix(nullptr, text));
}

} // namespace plat

// Update packages as they come from a card: any bytes, installed into a scratch device root.
// The header, the embedded database and its rows must never crash the installer or write outside
// the package's destination folders.

#include "jobdb/FixInstaller.h"
#include "jobdb/FixPackage.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::filesystem::path setUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorne-fuzz-fix-XXXXXX").string();
    static const std::filesystem::path root = ::mkdtemp(pattern.data());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    });
    auto device = std::make_shared<plat::DeviceFileSystem>(root);
    device->prepare();
    plat::DeviceFileSystem::setCurrent(device);
    auto registry = std::make_shared<plat::Registry>();
    registry->open(root / "registry.db");
    plat::Registry::setCurrent(registry);
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root = setUp();
    jobdb::FixPackage::Header header;
    std::string message;
    jobdb::FixPackage::parseHeader(data, size, size, header, message);
    {
        std::ofstream out(root / "CF" / "f.FIX", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    jobdb::FixInstaller installer;
    installer.runSync("\\CF\\f.FIX");
    return 0;
}

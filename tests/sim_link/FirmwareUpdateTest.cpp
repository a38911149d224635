// Board firmware update against the simulator's boot loaders: from a test-made S-record file, each
// board is flashed and then reports the version the file carried; files made by srec_cat land byte for
// byte; a bad file, a boot loader that never hands back and a write refused halfway all keep the file.
#include "SimLinkFixture.h"

#include "core/startup/Device.h"
#include "core/startup/FirmwareUpdate.h"
#include "core/startup/StartupThread.h"

#include "platform/base/DeviceFileSystem.h"
#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

namespace {

// Runs a body on the start-up worker, as the start-up does, and waits for it.
class BodySteps : public StartupSteps {
public:
    // Wraps an arbitrary body as start-up steps. `done` is manual-reset, so once set it stays
    // signalled for the waiting test.
    explicit BodySteps(std::function<void(StartupThread&)> body) : body_(std::move(body)) {}
    void startUp(StartupThread& w) override {
        body_(w);
        done.set();
    }
    void shutDown(StartupThread&) override {}
    plat::Event done{plat::Event::Reset::Manual, false};

private:
    std::function<void(StartupThread&)> body_;
};

// Installs the steps, starts the worker, waits up to 120 s for the body, then stops the worker
// within 3 s. A failed ASSERT returns only from this helper.
void runOnWorker(StartupThread& worker, std::function<void(StartupThread&)> body) {
    auto steps = std::make_shared<BodySteps>(std::move(body));
    worker.setSteps(steps);
    ASSERT_EQ(worker.start(nullptr, 0, 0), 1);
    ASSERT_TRUE(steps->done.wait(120000));
    worker.stop(3000);
}

// Builds one Motorola S-record line: 'S', the type, a count byte (address bytes + data + 1), the
// big-endian address, the data, and the checksum. For example, an S0 record at address 0 with
// "test" has count 7 and sum 7 + 0x1CC... = 0x1C7; the checksum ~0x1C7 & 0xFF = 0x38 gives
// "S00700007465737438".
std::string hexLine(char type, std::uint32_t address, const std::vector<std::uint8_t>& data,
                    int sumDelta = 0) {
    // S2 records carry 24-bit addresses; the other types built here (S0, S1) use 16 bits.
    const unsigned addressBytes = type == '2' ? 3 : 2;
    const unsigned count = addressBytes + static_cast<unsigned>(data.size()) + 1;
    unsigned sum = count;
    char buf[8];
    std::string line = std::string("S") + type;
    std::snprintf(buf, sizeof buf, "%02X", count);
    line += buf;
    for (unsigned i = 0; i < addressBytes; ++i) {
        const unsigned b = (address >> (8 * (addressBytes - 1 - i))) & 0xFF;
        sum += b;
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
    }
    for (std::uint8_t b : data) {
        sum += b;
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
    }
    // The checksum is the ones' complement of the low byte of the sum. A sumDelta of 1 makes it
    // one off, which is how the bad-sum case is built.
    std::snprintf(buf, sizeof buf, "%02X", (~sum + sumDelta) & 0xFF);
    return line + buf;
}

// An image carrying the board's new identification, as S2 records of 32 bytes with CRLF line ends.
std::string makeFile(const std::string& identification, std::size_t size, std::vector<std::uint8_t>& image) {
    // A fixed seed makes the same image on every run. The identification is copied at offset 64,
    // so size must be at least 64 plus its length.
    std::mt19937 random(7);
    image.resize(size);
    for (auto& b : image)
        b = static_cast<std::uint8_t>(random());
    std::copy(identification.begin(), identification.end(), image.begin() + 64);
    std::string text = hexLine('0', 0, {'t', 'e', 's', 't'}) + "\r\n";
    // The last record is shorter when size is not a multiple of 32. The file ends after the data
    // records, with no end record.
    for (std::size_t at = 0; at < size; at += 32)
        text +=
            hexLine('2', static_cast<std::uint32_t>(at),
                    std::vector<std::uint8_t>(image.begin() + at, image.begin() + std::min(size, at + 32))) +
            "\r\n";
    return text;
}

class FirmwareUpdateSim : public ::testing::Test {
protected:
    void SetUp() override {
        // The device file system is rooted in the temporary directory and made current before the
        // links start. TearDown clears it so no later test sees this directory.
        fs = std::make_shared<plat::DeviceFileSystem>(dir.path());
        ASSERT_TRUE(fs->prepare());
        plat::DeviceFileSystem::setCurrent(fs);
        std::string error;
        ASSERT_TRUE(links.start(error)) << error;
    }
    void TearDown() override { plat::DeviceFileSystem::setCurrent(nullptr); }

    void put(const std::string& devicePath, const std::string& text) {
        ASSERT_TRUE(fs->writeFile(devicePath, text.data(), text.size()));
    }
    // Runs checkFirmware on the start-up worker, with the worker's stop event as the target's
    // cancel. `updated` reads 1 after a flash.
    bool check(UpdateTarget& target, bool& flashed) {
        bool result = false;
        runOnWorker(worker, [&](StartupThread& w) {
            target.setCancel(&w.stopEvent());
            result = FirmwareUpdate(w).checkFirmware(target, updated);
        });
        flashed = updated.get() == 1;
        return result;
    }

    testing_support::TempDir dir;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    SimLinks links;
    sim::Simulator& simulator = links.simulator;
    Device device{links.smc, links.analogPbx};
    UpdateTarget& smc = device.smcUpdate;
    UpdateTarget& analog = device.analogUpdate;
    UpdateTarget& pbx = device.pbxUpdate;
    StartupThread worker;
    ObservableInt updated{0};
};

TEST_F(FirmwareUpdateSim, EachBoardReportsTheVersionJustWritten) {
    struct Row {
        UpdateTarget& host;
        sim::Board& board;
    };
    for (Row row : {Row{smc, simulator.smc()}, Row{analog, simulator.analog()}, Row{pbx, simulator.pbx()}}) {
        const std::string name = row.board.name();
        SCOPED_TRACE(name);
        // Version 1.4 is written to a file named .0104, while each board reports 01.03 before the
        // update, as the log check below shows.
        sim::FirmwareIdentity next(name, 'A', 1, 4, "1212121212");
        std::vector<std::uint8_t> image;
        put("\\kzo\\" + name + ".UPD.0104", makeFile(next.text(), 2048, image));
        // This text is not valid S-records, so the update would fail if the older file were read.
        // It is still removed after the update.
        put("\\kzo\\" + name + ".UPD.0102", "S1 older file, never read\r\n");
        // `updated` is reset for each board, so `flashed` reflects only this row.
        updated.set(0, 0);
        bool flashed = false;
        ASSERT_TRUE(check(row.host, flashed));
        EXPECT_TRUE(flashed);
        EXPECT_EQ(row.board.application().text(), next.text());
        EXPECT_FALSE(row.board.inBootLoader());
        // The boot loader's image must equal the random bytes the file carried, written after
        // exactly one erase.
        EXPECT_EQ(row.board.bootLoaderProgram().image(), image);
        EXPECT_EQ(row.board.bootLoaderProgram().erases(), 1u);
        EXPECT_FALSE(fs->exists("\\kzo\\" + name + ".UPD.0104")) << "deleted after a complete update";
        EXPECT_FALSE(fs->exists("\\kzo\\" + name + ".UPD.0102"));
        const std::string log = worker.getLog();
        EXPECT_NE(log.find("Checking " + name + " firmware version ... " + name + "01.03.1206150930\r\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("  Updating " + name + " firmware.\r\n"), std::string::npos);
        EXPECT_NE(log.find("Erasing " + name + " flash ...Writing to " + name + " flash\r\n"),
                  std::string::npos);
        EXPECT_NE(log.find("Checking " + name + " boot status ...Resetting " + name + "\r\nOK\r\n"),
                  std::string::npos);
        // Clearing the log keeps each row's log checks to its own board.
        worker.clearLog();
    }
}

TEST_F(FirmwareUpdateSim, AnEqualVersionIsNotFlashedAndIsDeleted) {
    // .0103 equals the version the board reports, so the file's contents are never parsed. It is
    // deleted and no erase happens.
    put("\\kzo\\AUC.UPD.0103", "anything");
    bool flashed = true;
    ASSERT_TRUE(check(analog, flashed));
    EXPECT_FALSE(flashed);
    EXPECT_NE(worker.getLog().find("  AUC firmware is current.\r\n"), std::string::npos);
    EXPECT_FALSE(fs->exists("\\kzo\\AUC.UPD.0103"));
    EXPECT_EQ(simulator.analog().bootLoaderProgram().erases(), 0u);
}

// Each failure ends with a line that says the file stays; a board whose image is incomplete stays in
// its boot loader (the next start flashes it again), the others run their application.
TEST_F(FirmwareUpdateSim, FailuresKeepTheFile) {
    sim::FirmwareIdentity next("PBX", 'A', 1, 5, "1212121212");
    std::vector<std::uint8_t> image;
    const std::string good = makeFile(next.text(), 1024, image);
    struct Case {
        const char* what;
        std::string file;
        std::function<void()> arrange;
        const char* logged;
        bool erased;
        bool inBootLoaderAfter;
    };
    std::string badSum = good;
    // Keeps the S0 line and its CRLF. Everything from the first S2 record onward is replaced by
    // one S2 record whose checksum is one off.
    badSum.replace(badSum.find("\r\nS2") + 2, std::string::npos, hexLine('2', 0, {1, 2, 3}, 1) + "\r\n");
    // Cutting at half the text plus 7 characters ends the file partway through a record.
    const std::string truncated = good.substr(0, good.size() / 2 + 7);
    std::vector<Case> cases = {
        {"bad sum", badSum, [] {}, "Checksum ", false, false},
        {"truncated", truncated, [] {}, "too long for string length", false, false},
        {"refused write", good, [&] { simulator.pbx().bootLoaderProgram().refuseWritesFrom(10); },
         "Error writing to PBX flash\r\n", true, true},
        {"stuck", good, [&] { simulator.pbx().bootLoaderProgram().setStuck(true); },
         "  PBX did not leave its boot loader\r\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("\\kzo\\PBX.UPD.0105", c.file);
        c.arrange();
        // Erase counts accumulate across cases, so each case is measured from its own starting
        // count.
        const std::size_t erasesBefore = simulator.pbx().bootLoaderProgram().erases();
        bool flashed = false;
        ASSERT_TRUE(check(pbx, flashed)) << "the start-up goes on";
        const std::string log = worker.getLog();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("  PBX firmware update failed; \\kzo\\PBX.UPD.0105 kept for the next start\r\n"),
                  std::string::npos)
            << log;
        EXPECT_TRUE(fs->exists("\\kzo\\PBX.UPD.0105"));
        EXPECT_EQ(simulator.pbx().bootLoaderProgram().erases() - erasesBefore, c.erased ? 1u : 0u);
        EXPECT_EQ(simulator.pbx().inBootLoader(), c.inBootLoaderAfter);
        EXPECT_NE(simulator.pbx().application().text(), next.text());
        // These calls restore the PBX boot loader and board state, so the next case starts from a
        // running board that accepts writes.
        simulator.pbx().bootLoaderProgram().setStuck(false);
        simulator.pbx().bootLoaderProgram().refuseWritesFrom(0);
        simulator.pbx().bootLoaderProgram().erase(true);
        simulator.pbx().setInBootLoader(false);
        worker.clearLog();
    }
}

// srec_cat (package srecord) makes the records; the simulator's image must equal its binary output.
TEST_F(FirmwareUpdateSim, ImageEqualsSrecCatBinary) {
    // The test is skipped when the shell cannot find srec_cat.
    if (std::system("command -v srec_cat > /dev/null 2>&1") != 0) GTEST_SKIP() << "srec_cat not installed";
    // 70,000 bytes goes past 65,535, so records need 24-bit addresses, which is what
    // -address-length=3 asks for.
    std::vector<std::uint8_t> image(70000);
    std::mt19937 random(3);
    for (auto& b : image)
        b = static_cast<std::uint8_t>(random());
    const std::string id = sim::FirmwareIdentity("AUC", 'A', 2, 1, "1301010101").text();
    std::copy(id.begin(), id.end(), image.begin() + 1000);
    const auto in = dir.path() / "in.bin";
    {
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    // The test writes this file straight into the temporary root. The device file system sees it
    // as \kzo\AUC.UPD.0201 and hands it to the analog board's update.
    const auto srec = dir.path() / "kzo" / "AUC.UPD.0201";
    const auto out = dir.path() / "out.bin";
    // srec_cat converts the binary into data-only S-records with 48-byte records, then converts
    // that file back to binary. The expected image is therefore srec_cat's own reading of the
    // file.
    const std::string make = "srec_cat " + in.string() + " -binary -o " + srec.string() +
                             " -motorola -address-length=3 -data-only -obs=48 && srec_cat " + srec.string() +
                             " -motorola -o " + out.string() + " -binary";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    std::ifstream binary(out, std::ios::binary);
    const std::vector<std::uint8_t> expected((std::istreambuf_iterator<char>(binary)),
                                             std::istreambuf_iterator<char>());

    bool flashed = false;
    ASSERT_TRUE(check(analog, flashed));
    EXPECT_TRUE(flashed);
    // The flashed image must match srec_cat's binary byte for byte, and the application must
    // report the identity placed at offset 1000.
    EXPECT_EQ(simulator.analog().bootLoaderProgram().image(), expected);
    EXPECT_EQ(simulator.analog().application().text(), id);
}

} // namespace

#include "platform/base/PacketRing.h"

#include <linux/filter.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>

namespace plat {

namespace {

// Many blocks, so a block held by the reader is a small part of the ring; each block takes at least a
// page and a whole frame of the snapshot length.
constexpr std::size_t kBlocksWanted = 16;
constexpr std::size_t kFrameSlot = 2048;

std::size_t pageBytes() {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? std::size_t(page) : 4096;
}

std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

// The kernel's filter: every frame cut to the snapshot length, or with ports only unfragmented IPv4 UDP
// frames (Ethernet framing) whose source or destination port is one of them.
std::vector<sock_filter> snapshotFilter(std::uint32_t snapLength, const std::vector<std::uint16_t>& udpPorts) {
    const sock_filter keep{BPF_RET | BPF_K, 0, 0, snapLength};
    if (udpPorts.empty())
        return {keep};
    const sock_filter drop{BPF_RET | BPF_K, 0, 0, 0};
    std::vector<sock_filter> program = {
        {BPF_LD | BPF_H | BPF_ABS, 0, 0, 12},         // EtherType
        {BPF_JMP | BPF_JEQ | BPF_K, 1, 0, 0x0800},    // IPv4, else drop
        drop,
        {BPF_LD | BPF_B | BPF_ABS, 0, 0, 23},         // protocol
        {BPF_JMP | BPF_JEQ | BPF_K, 1, 0, 17},        // UDP, else drop
        drop,
        {BPF_LD | BPF_H | BPF_ABS, 0, 0, 20},         // fragment offset
        {BPF_JMP | BPF_JSET | BPF_K, 0, 1, 0x1FFF},   // a later fragment has no ports: drop
        drop,
        {BPF_LDX | BPF_B | BPF_MSH, 0, 0, 14},        // X = IP header length
    };
    // For each of source and destination port: a match jumps to the last instruction (keep).
    const auto n = static_cast<std::uint8_t>(udpPorts.size());
    for (std::uint32_t offset : {14u, 16u}) {
        program.push_back({BPF_LD | BPF_H | BPF_IND, 0, 0, offset});
        for (std::uint8_t i = 0; i < n; ++i) {
            const std::uint8_t left = static_cast<std::uint8_t>(n - 1 - i);
            // After the other port's block (when this is the source's), then the drop.
            const std::uint8_t toKeep = static_cast<std::uint8_t>(left + (offset == 14u ? 1 + n : 0) + 1);
            program.push_back({BPF_JMP | BPF_JEQ | BPF_K, toKeep, 0, udpPorts[i]});
        }
    }
    program.push_back(drop);
    program.push_back(keep);
    return program;
}

} // namespace

PacketRing::~PacketRing() { release(); }

void PacketRing::release() {
    if (map_)
        munmap(map_, mapBytes_);
    if (fd_ >= 0)
        ::close(fd_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
    map_ = nullptr;
    fd_ = wakeFd_ = -1;
    mapBytes_ = blockBytes_ = 0;
    blocks_ = next_ = 0;
    std::lock_guard lock(countsMutex_);
    received_ = dropped_ = 0;
}

bool PacketRing::fail(const std::string& what) {
    error_ = what + ": " + std::strerror(errno);
    return false;
}

bool PacketRing::open(const std::string& interface, std::size_t bytes, std::uint32_t snapLength, bool promiscuous,
                      int blockTimeoutMs, const std::vector<std::uint16_t>& udpPorts) {
    // A ring that failed to open (or was open) starts again from nothing.
    release();
    snapLength_ = snapLength;
    const unsigned index = if_nametoindex(interface.c_str());
    if (index == 0)
        return fail("no interface " + interface);
    // No protocol until bound to the interface, so no other interface's frames come in before.
    fd_ = socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return fail("packet socket");
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        return fail("eventfd");
    ifreq request{};
    std::strncpy(request.ifr_name, interface.c_str(), IFNAMSIZ - 1);
    if (ioctl(fd_, SIOCGIFFLAGS, &request) != 0)
        return fail("interface flags of " + interface);
    loopback_ = (request.ifr_flags & IFF_LOOPBACK) != 0;

    // The snapshot length (and the ports) as the kernel's filter. Its jumps are one byte long.
    if (udpPorts.size() > 100) {
        errno = EINVAL;
        return fail("port filter");
    }
    std::vector<sock_filter> filter = snapshotFilter(snapLength, udpPorts);
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (setsockopt(fd_, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) != 0)
        return fail("snapshot filter");
    const int version = TPACKET_V3;
    if (setsockopt(fd_, SOL_PACKET, PACKET_VERSION, &version, sizeof version) != 0)
        return fail("ring version");

    const std::size_t page = pageBytes();
    blockBytes_ = roundUp(std::max(bytes / kBlocksWanted, kFrameSlot + 256), page);
    blocks_ = unsigned(std::max<std::size_t>(2, bytes / blockBytes_));
    tpacket_req3 ring{};
    ring.tp_block_size = unsigned(blockBytes_);
    ring.tp_block_nr = blocks_;
    ring.tp_frame_size = unsigned(kFrameSlot);
    ring.tp_frame_nr = unsigned(blockBytes_ / kFrameSlot) * blocks_;
    ring.tp_retire_blk_tov = unsigned(std::max(1, blockTimeoutMs));
    if (setsockopt(fd_, SOL_PACKET, PACKET_RX_RING, &ring, sizeof ring) != 0)
        return fail("receive ring");
    mapBytes_ = blockBytes_ * blocks_;
    void* map = mmap(nullptr, mapBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_LOCKED, fd_, 0);
    if (map == MAP_FAILED)
        map = mmap(nullptr, mapBytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (map == MAP_FAILED)
        return fail("ring mapping");
    map_ = static_cast<std::uint8_t*>(map);

    sockaddr_ll address{};
    address.sll_family = AF_PACKET;
    address.sll_protocol = htons(ETH_P_ALL);
    address.sll_ifindex = int(index);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return fail("bind to " + interface);
    if (promiscuous) {
        packet_mreq membership{};
        membership.mr_ifindex = int(index);
        membership.mr_type = PACKET_MR_PROMISC;
        if (setsockopt(fd_, SOL_PACKET, PACKET_ADD_MEMBERSHIP, &membership, sizeof membership) != 0)
            return fail("promiscuous mode");
    }
    return true;
}

int PacketRing::walkBlock(std::uint8_t* block, FrameSink sink, void* context) {
    const auto* descriptor = reinterpret_cast<const tpacket_block_desc*>(block);
    const std::uint32_t count = descriptor->hdr.bh1.num_pkts;
    const std::uint8_t* at = block + descriptor->hdr.bh1.offset_to_first_pkt;
    int given = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* header = reinterpret_cast<const tpacket3_hdr*>(at);
        const auto* link = reinterpret_cast<const sockaddr_ll*>(at + TPACKET_ALIGN(sizeof(tpacket3_hdr)));
        if (!(loopback_ && link->sll_pkttype == PACKET_OUTGOING)) {
            Frame frame;
            frame.seconds = header->tp_sec;
            frame.microseconds = header->tp_nsec / 1000;
            frame.capturedLength = std::min(header->tp_snaplen, snapLength_);
            frame.wireLength = header->tp_len;
            frame.bytes = at + header->tp_mac;
            if (header->hv1.tp_vlan_tci != 0 || (header->tp_status & TP_STATUS_VLAN_VALID)) {
                frame.tagged = true;
                frame.tagControl = std::uint16_t(header->hv1.tp_vlan_tci);
                frame.tagProtocol = (header->tp_status & TP_STATUS_VLAN_TPID_VALID)
                                        ? std::uint16_t(header->hv1.tp_vlan_tpid)
                                        : std::uint16_t(ETHERTYPE_VLAN);
            }
            sink(context, frame);
            ++given;
        }
        if (header->tp_next_offset == 0)
            break;
        at += header->tp_next_offset;
    }
    return given;
}

int PacketRing::dispatch(int timeoutMs, FrameSink sink, void* context) {
    if (!map_)
        return -1;
    int given = 0;
    for (;;) {
        std::uint8_t* block = map_ + std::size_t(next_) * blockBytes_;
        auto* descriptor = reinterpret_cast<tpacket_block_desc*>(block);
        if (__atomic_load_n(&descriptor->hdr.bh1.block_status, __ATOMIC_ACQUIRE) & TP_STATUS_USER) {
            given += walkBlock(block, sink, context);
            __atomic_store_n(&descriptor->hdr.bh1.block_status, TP_STATUS_KERNEL, __ATOMIC_RELEASE);
            next_ = (next_ + 1) % blocks_;
            continue;
        }
        if (given > 0)
            return given;
        pollfd waits[2] = {{fd_, POLLIN | POLLERR, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = poll(waits, 2, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR)
                return 0;
            fail("waiting for frames");
            return -1;
        }
        if (ready == 0)
            return 0;
        if (waits[1].revents) {
            std::uint64_t wakes = 0;
            if (read(wakeFd_, &wakes, sizeof wakes) < 0) {
                // Nothing to take: another dispatch took the wake.
            }
            return 0;
        }
        if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            int code = 0;
            socklen_t length = sizeof code;
            if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &code, &length) == 0 && code == 0)
                continue;
            errno = code != 0 ? code : EIO;
            fail("capture");
            return -1;
        }
    }
}

void PacketRing::wake() {
    if (wakeFd_ < 0)
        return;
    const std::uint64_t one = 1;
    if (write(wakeFd_, &one, sizeof one) < 0) {
        // The counter is at its limit: a wake is pending anyway.
    }
}

bool PacketRing::statistics(std::uint64_t& received, std::uint64_t& dropped) {
    received = dropped = 0;
    if (fd_ < 0)
        return false;
    // Each read of the kernel's counts resets them: they are added up here.
    std::lock_guard lock(countsMutex_);
    tpacket_stats_v3 counts{};
    socklen_t length = sizeof counts;
    if (getsockopt(fd_, SOL_PACKET, PACKET_STATISTICS, &counts, &length) != 0)
        return false;
    received_ += counts.tp_packets;
    dropped_ += counts.tp_drops;
    received = received_;
    dropped = dropped_;
    return true;
}

} // namespace plat

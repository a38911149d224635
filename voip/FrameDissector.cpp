/*
 * Fills a FrameInfo from one captured frame. dissectFrame resets it, steps over tags, dispatches
 * on the type field to ARP, IPv4 or IPv6, and hands the transport header to dissectTransport for
 * ports, payload and the RTP or RTCP mark. When the options ask, it then reads frames whose type
 * is below 1518 as 802.3. Addresses and ports go into both the numeric fields and the text source,
 * so makeFrameTexts can build the texts at once or later.
 */
#include "voip/FrameDissector.h"

#include "voip/PacketClassifier.h"
#include "voip/ProtocolNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace voip {

namespace {

std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Maps an ICMP type to its position in the protocol names; types not listed share kIcmpOther.
std::uint32_t icmpService(std::uint8_t type) {
    switch (type) {
    case 0: return 30;
    case 3: return 31;
    case 4: return 32;
    case 5: return 33;
    case 6: return 34;
    case 8: return 35;
    case 30: return 36;
    case 33: return 37;
    case 34: return 38;
    default: return kIcmpOther;
    }
}

// The index naming an IP protocol; 0 when the protocol is not in the map.
std::uint32_t protocolIndex(std::uint8_t protocol) {
    // Some IP protocol numbers share one position (2 and 88, 50 and 51); 0 lets the caller keep
    // the link-type index.
    switch (protocol) {
    case 1: return kIcmp;
    case 2: case 88: return 17;
    case 3: return 15;
    case 6: return kTcp;
    case 8: return 14;
    case 12: return 20;
    case 17: return kUdp;
    case 20: return 16;
    case 27: return 21;
    case 46: return 22;
    case 47: return 12;
    case 50: case 51: return 13;
    case 66: return 18;
    case 89: return 19;
    case 132: return kSctp;
    default: return 0;
    }
}

void setPorts(FrameInfo& info, std::uint32_t source, std::uint32_t destination) {
    info.sourcePort = source;
    info.destinationPort = destination;
    info.hasPortTexts = true;
    info.textSource.ports = FrameTextSource::Ports::Numbers;
    info.textSource.sourcePort = source;
    info.textSource.destinationPort = destination;
}

void setPlaceholderPorts(FrameInfo& info) {
    info.sourcePort = info.destinationPort = 1;
    info.hasPortTexts = true;
    info.textSource.ports = FrameTextSource::Ports::Placeholder;
}

void setAddresses(FrameInfo& info, FrameTextSource::Address form, const std::uint8_t* source,
                  const std::uint8_t* destination, std::size_t bytes) {
    // The same bytes feed both the text source and the address fields that tell streams apart;
    // bytes is 4 or 16, within both 16-byte arrays.
    info.textSource.address = form;
    std::memcpy(info.textSource.source, source, bytes);
    std::memcpy(info.textSource.destination, destination, bytes);
    std::memcpy(info.sourceAddressBytes, source, bytes);
    std::memcpy(info.destinationAddressBytes, destination, bytes);
}

// The transport layer at `t` (inside the frame, `end` its captured end).
void dissectTransport(FrameInfo& info, const std::uint8_t* t, const std::uint8_t* end, bool ipv4) {
    // left is 0 when the transport header would start past the captured end, so every length test
    // below fails and nothing is read.
    const std::size_t left = t <= end ? std::size_t(end - t) : 0;
    switch (info.ipProtocol) {
    case 6:
        if (left >= 20) {
            setPorts(info, be16(t), be16(t + 2));
            // The data offset is the high nibble of byte 12 in 32-bit words: 0x50 gives 20; an
            // offset beyond the captured bytes leaves the payload unset.
            const std::size_t offset = std::size_t(t[12] >> 4) * 4;
            if (offset >= 20 && offset <= left) {
                info.payload = t + offset;
                info.payloadLength = std::uint32_t(left - offset);
            }
        }
        break;
    case 17:
        if (left >= 8) {
            setPorts(info, be16(t), be16(t + 2));
            const std::uint16_t udpLength = be16(t + 4);
            info.payload = t + 8;
            // The UDP length is believed only up to what was captured: length 172 with 108 bytes
            // left gives min(164, 100) = 100; a length below 8 gives an empty payload.
            info.payloadLength = udpLength >= 8 ? std::min<std::uint32_t>(udpLength - 8, std::uint32_t(left - 8)) : 0;
            // RTCP before RTP (an RTCP header also passes the RTP test), over IPv4 and IPv6 alike.
            if (isRtcp(info.payload, info.payloadLength)) {
                info.serviceIndex = kRtcpQuery;
            } else if (isRtp(info.payload, info.payloadLength)) {
                info.serviceIndex = kRtpUdp;
                info.rtp = true;
            }
        }
        break;
    case 132:
        if (left >= 16) {
            setPorts(info, be16(t), be16(t + 2));
            info.payload = t + 16;
            // The 16-bit field at offset 14 caps the payload, which is again clipped to the
            // captured bytes after the 16-byte header.
            info.payloadLength = std::min<std::uint32_t>(be16(t + 14), std::uint32_t(left - 16));
        }
        break;
    case 1:
        if (ipv4) {
            setPlaceholderPorts(info);
            if (left >= 1)
                info.serviceIndex = icmpService(t[0]);
        }
        break;
    default:
        break;
    }
}

} // namespace

void dissectFrame(const std::uint8_t* frame, std::uint32_t capturedLength, const DissectOptions& options,
                  FrameInfo& info) {
    info.reset();
    const std::uint8_t* end = frame + capturedLength;
    if (capturedLength >= 12) {
        info.textSource.hasMacs = true;
        std::memcpy(info.textSource.macs, frame, 12);
    }
    // Tags: while the type field holds 0x8100 or 0x88A8, the next one lies 4 bytes on.
    std::size_t base = 0;
    std::uint32_t type = 0;
    if (capturedLength >= 14) {
        type = be16(frame + 12);
        // The test base + 18 <= capturedLength keeps the next type field inside the capture; one
        // 802.1Q tag moves the type from bytes 12..13 to 16..17.
        while ((type == 0x8100 || type == 0x88A8) && base + 18 <= capturedLength) {
            base += 4;
            type = be16(frame + base + 12);
        }
    }
    info.etherType = type;
    const std::size_t netLeft = capturedLength > base + 14 ? capturedLength - base - 14 : 0;
    // With nothing after the link header there is no network header to point at (nor, for an empty
    // capture, a frame).
    const std::uint8_t* net = netLeft > 0 ? frame + base + 14 : frame;
    std::uint32_t typeIndex = kPlaceholder;
    switch (type) {
    case 0x0806:
        typeIndex = kArp;
        info.arp = true;
        // 42 bytes after the tags cover the ARP sender protocol address at 28..31 and the target
        // at 38..41.
        if (base + 42 <= capturedLength) {
            const std::uint8_t* s = frame + base + 28;
            const std::uint8_t* d = frame + base + 38;
            setAddresses(info, FrameTextSource::Address::IPv4, s, d, 4);
            info.sourceAddressNumber = be32(s);
            info.destinationAddressNumber = be32(d);
        }
        break;
    case 0x0800: {
        typeIndex = kIpv4;
        if (netLeft < 20)
            break;
        setAddresses(info, FrameTextSource::Address::IPv4, net + 12, net + 16, 4);
        info.sourceAddressNumber = be32(net + 12);
        info.destinationAddressNumber = be32(net + 16);
        info.ipProtocol = net[9];
        if (const std::uint32_t index = protocolIndex(info.ipProtocol))
            typeIndex = index;
        // Type and service are set here only once the IPv4 header is present; shorter frames get
        // them after the switch.
        info.typeIndex = info.serviceIndex = typeIndex;
        // The header length is the low nibble of byte 0 in 32-bit words: 0x45 gives 20.
        const std::size_t headerLength = std::size_t(net[0] & 15) * 4;
        // A non-zero fragment offset means the bytes after the header are not a transport header,
        // so only ipPayload is kept.
        const bool laterFragment = (be16(net + 6) & 0x1FFF) != 0;
        if (info.ipProtocol == 1)
            info.arp = true;
        if (headerLength < 20 || headerLength > netLeft)
            break;
        info.ipPayload = net + headerLength;
        info.ipPayloadLength = std::uint32_t(netLeft - headerLength);
        if (!laterFragment)
            dissectTransport(info, net + headerLength, end, true);
        break;
    }
    case 0x86DD: {
        typeIndex = kIpv6;
        if (netLeft < 40)
            break;
        setAddresses(info, FrameTextSource::Address::IPv6, net + 8, net + 24, 16);
        // IPv6 addresses do not fit the 32-bit numbers; 1 marks them as present, and the 16
        // address bytes tell streams apart.
        info.sourceAddressNumber = info.destinationAddressNumber = 1;
        info.ipProtocol = net[6];
        if (const std::uint32_t index = protocolIndex(info.ipProtocol))
            typeIndex = index;
        info.typeIndex = info.serviceIndex = typeIndex;
        if (info.ipProtocol == 1)
            info.arp = true;
        info.ipPayload = net + 40;
        info.ipPayloadLength = std::uint32_t(netLeft - 40);
        // Extension headers are not followed: the next-header byte is taken as the transport
        // protocol at offset 40.
        dissectTransport(info, net + 40, end, false);
        break;
    }
    case 0x8874:
        typeIndex = kBrcm;
        break;
    case 0x88CC:
        typeIndex = kLldp;
        setPlaceholderPorts(info);
        break;
    case 0:
        typeIndex = kUnk;
        break;
    case 1:
        typeIndex = kPkt;
        break;
    case 2:
        typeIndex = kInv;
        break;
    default:
        break;
    }
    // For non-IP types the link index names both type and service, except type 0x8874, whose
    // service is kSpTree.
    if (type != 0x0800 && type != 0x86DD) {
        info.typeIndex = typeIndex;
        info.serviceIndex = type == 0x8874 ? std::uint32_t(kSpTree) : typeIndex;
    } else if (info.textSource.address == FrameTextSource::Address::Placeholder) {
        info.typeIndex = info.serviceIndex = typeIndex;
    }
    // 802.3: a type field below 1518 is a length; the LLC header follows it.
    if (type < 1518 && (options.all || options.notEthernet2) && base + 18 <= capturedLength) {
        const std::uint8_t* b = frame + base;
        info.notEthernet2 = true;
        const unsigned dsap = b[14], ssap = b[15];
        FrameTextSource& t = info.textSource;
        t.ports = FrameTextSource::Ports::Numbers;
        t.sourcePort = ssap;
        t.destinationPort = dsap;
        info.hasPortTexts = true;
        t.address = FrameTextSource::Address::Llc;
        const std::uint8_t source[3] = {b[15], b[12], b[13]}, destination[3] = {b[14], b[16], b[17]};
        std::memcpy(t.source, source, 3);
        std::memcpy(t.destination, destination, 3);
        if (dsap == 0xAA && ssap == 0xAA) {
            info.frameTypeLine = "802.2 SNAP";
            info.typeIndex = info.serviceIndex = kSnap;
        } else if (dsap == 0xFF && ssap == 0xFF) {
            info.frameTypeLine = "Novell Raw/IEEE 802.3";
            info.typeIndex = info.serviceIndex = kNovell;
        } else {
            info.frameTypeLine = "802.3 LLC";
            info.typeIndex = info.serviceIndex = kLlc;
        }
    }
    // Computed for every frame; non-IP frames get protocol 0 together with their ports, their SAPs
    // or zeros.
    info.streamKey = streamKeyOf(info.ipProtocol, info.sourcePort, info.destinationPort);
    // With texts off only the text source is filled; makeFrameTexts below builds the same texts
    // later.
    if (options.texts)
        makeFrameTexts(info);
}

void makeFrameTexts(FrameInfo& info) {
    // Passes the info's own buffers as targets; sourceMac comes first in FrameTextTargets, while
    // the frame stores the destination MAC first.
    makeFrameTexts(info.textSource, {info.sourceMac, info.destinationMac, info.sourceAddress, info.destinationAddress,
                                     info.sourcePortText, info.destinationPortText});
}

} // namespace voip

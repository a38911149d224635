/*
 * Maps protocol positions to display texts with a fixed table whose order matches the
 * ProtocolIndex values.
 */
#include "voip/ProtocolNames.h"

namespace voip {

namespace {
// An entry's position is its index; moving an entry changes what every stored index displays.
const char* const kNames[kProtocolNameCount] = {
    "unalloc", "ARP", "VLAN", "LLDP", "Unk", "PKT", "Inv.", "VLANO", "ICMP", "TCP", "SCTP", "UDP", "PPTP",
    "IPSec", "EGP", "GGP", "HMP", "IGMP", "RVD", "OSPF", "PUP", "RDP", "RSVP", "IPv4", "IPv6", "-- --",
    "SNAP", "Novell", "802.3 LLC", "-", "EchoRply", "DestHostUnreachable", "SourceQuench", "TypeRedirect",
    "AltHostAddr", "EchoRquest", "Traceroute", "WhereAreYou", "IAmHere", "othr", "FTP", "SSH", "TELNET",
    "SMTP", "TIME", "DNS", "BOOTPS", "BOOTPC", "Finger", "TFTP", "HTTP", "NPP", "POP2", "POP3", "AUTH",
    "NNTP", "NTP", "EPMAP", "NBNS", "BROWSER", "NETBIOS", "SNMP", "IDAP", "HTTPS", "!Slither!", "SMB",
    "DHCPv6", "SOLIDMUX", "RA", "DMIDI", "SSDP", "DERPC", "MICROMUSE", "UPnP", "SSRM", "APC", "WSDisc",
    "EPMD", "HPVRS", "MDNS", "LLMNR", "WSDAPI", "LANS", "DBLSP", "Apple", "Suspect", "BrCm", "SpTree",
    "RTP", "RTP/UDP", "RTP/AVP", "RTSP", "RTP/VLC", "VRTP", "CODIMARTP", "RTPPaging", "RTPMedia", "RTCP",
    "RTCP?", "eSpeechRTP", "SIP", "SIP/SDP", "+VATS", "+STUN", "+DAAP", "+Cisco", "+BOSH", "+Ventrilo",
    "+TeamViewer", "+LiveMSG", "+TeamSpeak", "+NetIQ", "+ACS", "+RTPCisco", "+GTalk", "+QUIC?", "ZRTP",
};
} // namespace

const char* protocolName(std::uint32_t index) {
    // Out-of-range indexes read entry 29, the "-" placeholder, instead of going past the array.
    return index < kProtocolNameCount ? kNames[index] : kNames[kPlaceholder];
}

} // namespace voip

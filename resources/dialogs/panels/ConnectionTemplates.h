#pragma once
// Dialog templates of the connection panels: Connection (145), Wire Order (148) and Define Connection
// (207). registerAll() adds them over the shell's stand-ins; it may be called again.

class ConnectionTemplates {
public:
    static constexpr int kConnection = 145;
    static constexpr int kWireOrder = 148;
    static constexpr int kDefineConnection = 207;

    // Connection: pin k of the primary column is kPrimaryPinId + k - 1, of the secondary column
    // kSecondaryPinId + k - 1.
    static constexpr int kPrimaryPinId = 1201;
    static constexpr int kSecondaryPinId = 1211;
    static constexpr int kRedId = 1220;
    static constexpr int kBlackPrimaryId = 1221;
    static constexpr int kBlackSecondaryId = 1222;
    static constexpr int kGreenId = 1223;
    static constexpr int kOpenPrimaryId = 1224;
    static constexpr int kOpenSecondaryId = 1225;
    static constexpr int kOpenLabelId = 1270;
    static constexpr int kShieldId = 1578;
    static constexpr int kDefineId = 1124;
    static constexpr int kMod8Id = 1485;
    static constexpr int kBananaId = 1486;

    // Wire Order: position p is kPositionId + p.
    static constexpr int kPositionId = 1201;
    static constexpr int kDefaultId = 1047;
    static constexpr int kUpId = 1048;
    static constexpr int kDownId = 1049;
    static constexpr int kOrderComboId = 1476;

    // Define Connection: wire w of each column is its first id + w - 1; balanced row r (0..3) is its
    // first id + r.
    static constexpr int kAvailableId = 1201;
    static constexpr int kFirstWireId = 1231;
    static constexpr int kSecondWireId = 1241;
    static constexpr int kRowFirstId = 1251;
    static constexpr int kRowSecondId = 1261;
    static constexpr int kConnectionsId = 1308;
    static constexpr int kAddId = 1346;
    static constexpr int kDelId = 1347;
    static constexpr int kAvailableCaptionId = 1283;
    static constexpr int kPairsCaptionId = 1284;

    static void registerAll();
};

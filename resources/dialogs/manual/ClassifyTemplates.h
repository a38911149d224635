#pragma once
// The dialog templates of the pair classification screens: manual (141) and sequence (157). Both show
// the "Balanced" column over the pair list; the four other headings and the option controls are in
// the templates but hidden where the screen does not offer them. registerAll() adds them; it may be
// called again after another library registered a stand-in under the same id.

class ClassifyTemplates {
public:
    static constexpr int kManualClassify = 141;
    static constexpr int kSeqClassify = 157;

    static constexpr int kPoweredHeadingId = 1267;
    static constexpr int kActiveHeadingId = 1268;
    static constexpr int kBiasHeadingId = 1269;
    static constexpr int kOpenHeadingId = 1270;
    static constexpr int kBalancedHeadingId = 1271;
    static constexpr int kListId = 1052;
    static constexpr int kLineBalanceId = 1294;
    static constexpr int kClassifyPairsId = 1295;
    static constexpr int kBalancedPairsId = 1296;
    static constexpr int kAllPairsId = 1300;
    static constexpr int kHintId = 1343;

    static void registerAll();
};

#pragma once
// Dialog templates of the manual test screens. registerAll() adds them; it may be called again after
// another library registered a stand-in under the same id, and then puts these back on top.

class ManualTemplates {
public:
    static constexpr int kManualDmm = 160;

    static void registerAll();
};

#pragma once
// Dialog templates of the shell: the start-up splash (104) and the plain screens and panels that stand
// in for those whose own libraries do not exist yet (a title line only). registerAll() adds them once,
// each stand-in only for an id that has no template yet; a library's own template replaces a stand-in.

class ShellTemplates {
public:
    static constexpr int kInitialSetup = 104;
    static constexpr int kLogBox = 1010;
    static constexpr int kModelLine = 1170;
    static constexpr int kFirstInfoLine = 1171;
    static constexpr int kInfoLineCount = 5;

    static void registerAll();
};

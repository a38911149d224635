/*
 * One process-wide settings object, built on first use, shared by every FDR screen.
 */
#include "passes/fdr/FdrViewSettings.h"

FdrViewSettings& FdrViewSettings::instance() {
    static FdrViewSettings settings;
    return settings;
}

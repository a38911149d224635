/*
 * Registers the dialog templates of eighteen resource groups, the shell's own included, by calling
 * each group's registerAll in turn. A test that walks through all the dialogs needs only this one
 * call.
 */
#pragma once
// Adds every dialog template of the program, so that a test can go through all of them.

#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "resources/dialogs/manual/AudioTemplates.h"
#include "resources/dialogs/manual/ClassifyTemplates.h"
#include "resources/dialogs/manual/FdrTemplates.h"
#include "resources/dialogs/manual/ManualTemplates.h"
#include "resources/dialogs/manual/NljdTemplates.h"
#include "resources/dialogs/manual/RfLevelTemplates.h"
#include "resources/dialogs/manual/RfSpectrumTemplates.h"
#include "resources/dialogs/manual/TracerTemplates.h"
#include "resources/dialogs/manual/VoipTemplates.h"
#include "resources/dialogs/panels/ConnectionTemplates.h"
#include "resources/dialogs/panels/DigitalAudioTemplates.h"
#include "resources/dialogs/panels/PanelTemplates.h"
#include "resources/dialogs/sequence/SeqAudioTemplates.h"
#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "resources/dialogs/system/SystemTemplates.h"
#include "shell/ShellTemplates.h"

// Being inline in a header lets several test sources include this function without a duplicate
// definition at link time.
inline void registerEveryTemplate() {
    BaseTemplates::registerAll();
    JobDbTemplates::registerAll();
    AudioTemplates::registerAll();
    ClassifyTemplates::registerAll();
    FdrTemplates::registerAll();
    ManualTemplates::registerAll();
    NljdTemplates::registerAll();
    RfLevelTemplates::registerAll();
    RfSpectrumTemplates::registerAll();
    TracerTemplates::registerAll();
    VoipTemplates::registerAll();
    ConnectionTemplates::registerAll();
    DigitalAudioTemplates::registerAll();
    PanelTemplates::registerAll();
    SeqAudioTemplates::registerAll();
    SequenceTemplates::registerAll();
    SystemTemplates::registerAll();
    ShellTemplates::registerAll();
}

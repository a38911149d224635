#include "screens/manual/audio/AudioSourceTexts.h"

#include "core/startup/Device.h"

// Long and short names are filled only when there is a current entry and copyNames succeeds; in
// every other case both are left empty.
void AudioSourceTexts::currentNames(std::string& longName, std::string& shortName) {
    const PhoneSystemTable& table = Device::instance().phoneSystems;
    const PhoneSystemEntry* entry = table.current();
    std::string file;
    longName.clear();
    shortName.clear();
    if (entry && table.copyNames(entry, file, longName)) shortName = entry->shortName();
}

/*
 * Copies an entry's decoder file name and long name out of the table, so the install no longer
 * needs the entry.
 */
#include "screens/system/DecoderChoice.h"

#include "core/boards/pbx/PhoneSystemTable.h"

std::optional<DecoderChoice> DecoderChoice::fromEntry(const PhoneSystemTable& table,
                                                      const PhoneSystemEntry* entry) {
    DecoderChoice choice;
    if (!entry || !table.copyNames(entry, choice.decoderFile, choice.name)) return std::nullopt;
    return choice;
}

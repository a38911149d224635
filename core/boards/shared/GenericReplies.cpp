/*
 * Registers reply codes of both boards on the shared link as ignored, so they are taken off
 * without effect.
 */
#include "core/boards/shared/GenericReplies.h"

#include "core/comm/AnalogPbxComm.h"

void GenericReplies::install(FramedComm& link) {
    for (std::uint8_t code : {64, 65})
        link.replies(AnalogPbxComm::kAnalogBoard).ignore(code);
    for (std::uint8_t code : {36, 37})
        link.replies(AnalogPbxComm::kPbxBoard).ignore(code);
}

#pragma once
// What a click on one of the receive filters does to the others (the filters change only while no run
// is on): ALL clears the specific filters; Suspect and Not Ethernet2 clear ALL and the edit modes;
// VoIP Ports clears ALL, the edit modes and HTTP (and, turned off, HTTP too); HTTP turns on only
// together with VoIP Ports; Ignore ARPs flips alone; Ports and IPs exclude each other and every other
// filter but Ignore ARPs.

#include "voip/VoipOptions.h"

namespace voip {

struct ReceiveFilterRules {
    enum Filter { All, Suspect, VoipPorts, Http, NotEthernet2, IgnoreArps, Ports, Ips };

    struct Outcome {
        bool clearFields = false; // the ten filter fields and the edit box are emptied
        bool focusEdit = false;   // Ports or IPs is on: the edit box takes the focus
    };

    static Outcome click(VoipOptions& options, Filter filter);
};

} // namespace voip

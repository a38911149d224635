#include "voip/ReceiveFilterRules.h"

namespace voip {

ReceiveFilterRules::Outcome ReceiveFilterRules::click(VoipOptions& o, Filter filter) {
    Outcome out;
    switch (filter) {
    case All:
        o.all = !o.all;
        if (o.all) o.suspect = o.notEthernet2 = o.voipPorts = o.http = o.portsMode = o.ipsMode = false;
        break;
    case Suspect:
    case NotEthernet2: {
        auto& flag = filter == Suspect ? o.suspect : o.notEthernet2;
        flag = !flag;
        if (flag) o.all = o.portsMode = o.ipsMode = false;
        break;
    }
    case VoipPorts:
        o.voipPorts = !o.voipPorts;
        o.http = false;
        if (o.voipPorts) o.all = o.portsMode = o.ipsMode = false;
        break;
    case Http:
        o.http = o.voipPorts ? !o.http : false;
        break;
    case IgnoreArps:
        o.ignoreArps = !o.ignoreArps;
        break;
    case Ports:
    case Ips: {
        auto& mine = filter == Ports ? o.portsMode : o.ipsMode;
        auto& other = filter == Ports ? o.ipsMode : o.portsMode;
        mine = !mine;
        if (mine) {
            if (other) out.clearFields = true;
            other = false;
            o.all = o.suspect = o.notEthernet2 = o.voipPorts = o.http = false;
        }
        out.focusEdit = o.portsMode || o.ipsMode;
        break;
    }
    }
    return out;
}

} // namespace voip

/*
 * Maps the receive-filter boxes and radios onto the shared options. onFilter turns a control id
 * into a filter and passes it to the filter rules, which update the options and say whether to
 * clear the fields or focus the edit; showChecks then ticks every box from the options.
 * onFilterText parses the edit field into ports or addresses. Both leave the options alone while
 * receiving.
 */
#include "screens/manual/voip/VoipFilterControls.h"

#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "voip/FilterText.h"
#include "voip/ReceiveFilterRules.h"

namespace {
using T = VoipTemplates;
} // namespace

VoipFilterControls::VoipFilterControls(DlgManualVoIPPlus& screen, voip::VoipOptions& options)
    : screen_(screen), options_(options) {}

void VoipFilterControls::bind() {
    screen_.setControlText(T::kAllId, "ALL");
    screen_.setControlText(T::kVoipPortsId, "VoIP Ports");
    screen_.setControlText(T::kHttpId, "HTTP (80,443)");
    screen_.setControlText(T::kNotEth2Id, "Not Ethernet2");
    screen_.setControlText(T::kNotArpId, "Ignore ARPs");
    screen_.setControlText(T::kIpsId, "IPs");
    screen_.setControlText(T::kFilterGroupId, "Receive Filters - ALL");
    screen_.check(T::kAllId, true);
}

void VoipFilterControls::onFilter(int id) {
    if (options_.receiving) {
        // Ticking the boxes from the unchanged options puts back any tick the click changed.
        showChecks(); // a click while receiving changes nothing
        return;
    }
    using R = voip::ReceiveFilterRules;
    R::Filter f = R::All;
    switch (id) {
    case T::kAllId: f = R::All; break;
    case T::kSuspectId: f = R::Suspect; break;
    case T::kVoipPortsId: f = R::VoipPorts; break;
    case T::kHttpId: f = R::Http; break;
    case T::kNotEth2Id: f = R::NotEthernet2; break;
    case T::kNotArpId: f = R::IgnoreArps; break;
    case T::kPortsId: f = R::Ports; break;
    case T::kIpsId: f = R::Ips; break;
    // An id that is not a filter control leaves everything as it was.
    default: return;
    }
    const R::Outcome out = R::click(options_, f);
    // Clearing zeroes every port field and empties both the options' filter text and the edit
    // field.
    if (out.clearFields) {
        for (auto& port : options_.filterPorts)
            port = 0;
        options_.setFilterText("");
        screen_.setControlText(T::kFilterEditId, "");
    }
    showChecks();
    if (out.focusEdit)
        if (plat::Control* edit = screen_.item(T::kFilterEditId)) edit->setFocus();
    screen_.updateControls();
}

void VoipFilterControls::showChecks() {
    screen_.check(T::kAllId, options_.all);
    screen_.check(T::kSuspectId, options_.suspect);
    screen_.check(T::kVoipPortsId, options_.voipPorts);
    screen_.check(T::kHttpId, options_.http);
    screen_.check(T::kNotEth2Id, options_.notEthernet2);
    screen_.check(T::kNotArpId, options_.ignoreArps);
    screen_.check(T::kPortsId, options_.portsMode);
    screen_.check(T::kIpsId, options_.ipsMode);
}

void VoipFilterControls::onFilterText() {
    if (options_.receiving) return;
    const std::string text = screen_.itemText(T::kFilterEditId);
    voip::FilterText fields;
    // With neither Ports nor IPs on, the text is ignored.
    if (options_.portsMode)
        fields = voip::FilterText::ports(text);
    else if (options_.ipsMode)
        fields = voip::FilterText::ips(text);
    else
        return;
    // In IPs mode every port field is set to 0; in Ports mode they take the parsed numbers. Either
    // way, only the first parsed text is stored.
    for (int i = 0; i < voip::FilterText::kFields; ++i)
        options_.filterPorts[static_cast<std::size_t>(i)] =
            options_.portsMode ? fields.numbers[static_cast<std::size_t>(i)] : 0;
    options_.setFilterText(fields.texts[0]);
    // On overflow the edit field is emptied, but the fields parsed above stay in the options.
    if (fields.overflow) screen_.setControlText(T::kFilterEditId, "");
}

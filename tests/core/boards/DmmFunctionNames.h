#pragma once
// Short names of the meter's functions, for the tables of the DMM tests.

#include "core/codecs/DmmFunction.h"

namespace dmm_test {

constexpr DmmFunction VDC = DmmFunction::Vdc, VAC = DmmFunction::Vac, IDC = DmmFunction::Idc,
                      IAC = DmmFunction::Iac, RES = DmmFunction::Res, CAP = DmmFunction::Cap;

} // namespace dmm_test

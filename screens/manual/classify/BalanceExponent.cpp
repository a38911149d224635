/*
 * Keeps the balance exponent in a static, created with 9 on first use.
 */
#include "screens/manual/classify/BalanceExponent.h"

ObservableByte& balanceExponentValue() {
    static ObservableByte value(9);
    return value;
}

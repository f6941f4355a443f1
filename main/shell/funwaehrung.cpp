#include "main/shell/funwaehrung.h"

#include "platform/runtime/number.h"

double DEM2EURO(double dem) {
    return rt::round(dem / kDemPerEuro, 2);
}

double EURO2DEM(double euro) {
    return rt::round(euro * kDemPerEuro, 2);
}

// DEM to euro and back at the fixed rate, rounded to the cent on the decimal value.
#include "main/shell/funwaehrung.h"

#include "platform/runtime/number.h"

double DEM2EURO(double dem) {
    return rt::round(dem / kDemPerEuro, 2);
}

double EURO2DEM(double euro) {
    return rt::round(euro * kDemPerEuro, 2);
}

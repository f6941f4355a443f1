#include "framework/contractstates.h"

namespace fw {

namespace {

constexpr const char* kContractStates[] = {"nicht versichert",
                                           "Eigen",
                                           "Fremd",
                                           "nicht bekannt",
                                           "Antrag",
                                           "Deckungsauftrag",
                                           "nicht zustandegek.",
                                           "beendet",
                                           "Stornogefahr",
                                           "Storno",
                                           "Altvertrag",
                                           "ruht-Anwartschaft",
                                           "ruht-beitragsfrei",
                                           "Widerruf",
                                           "Antrag an VN"};

}  // namespace

std::span<const char* const> contractStates() {
    return kContractStates;
}

}  // namespace fw

#include "main/memo/memoclasses.h"

#include "main/memo/memodatenerzeugen.h"
#include "main/shell/serviceregistry.h"

namespace memo {

void registerMemoClasses() {
    shell::registerRoutine("MEMODATENERZEUGEN", &MEMODATENERZEUGEN);
}

}  // namespace memo

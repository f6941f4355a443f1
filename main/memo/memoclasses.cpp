#include "main/memo/memoclasses.h"

namespace memo {

void registerMemoClasses() {
}

}  // namespace memo

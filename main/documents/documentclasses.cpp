#include "main/documents/documentclasses.h"

namespace documents {

void registerDocumentClasses() {
}

}  // namespace documents

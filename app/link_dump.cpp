#include "app/link_dump.h"

namespace sidewise {

void DumpLinks(ProgramState&, Platform&) {}

}  // namespace sidewise

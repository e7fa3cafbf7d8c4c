#include "Tovrel/main/ShellStartupTools.h"

#include "Tovrel/tools/ToolCommands.h"

namespace ShellStartup {

void installTools(Form1 &form)
{
    ToolCommands::install(form);
}

} // namespace ShellStartup

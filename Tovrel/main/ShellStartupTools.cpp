#include "Tovrel/main/ShellStartupTools.h"

#include "Tovrel/main/Form1.h"
#include "Tovrel/tools/ToolCommands.h"

namespace ShellStartup {

void installTools(Form1 &form)
{
    ToolCommands::install(form.commandHost());
}

} // namespace ShellStartup

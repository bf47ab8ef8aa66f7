#include "sim/SimUnit.h"

// Identity, switch states, power-up states and the chain commands.
std::optional<QString> SimUnit::answerModuleCommand(int, const QString &)
{
    return std::nullopt;
}

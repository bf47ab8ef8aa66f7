#include "sim/SimUnit.h"

// The ":SEQ:..." text commands.
std::optional<QString> SimUnit::answerSequenceCommand(int, const QString &)
{
    return std::nullopt;
}

// What an interrupt watch says, the same on every system.
#include <string>

#include "app/cli/CliInterrupt.h"
#include "engine/QueueRules.h"

namespace zoptra::cli {

// Both texts continue straight after the signal's name, hence the leading colon or space. The
// false leaves SIGPIPE with the action it had.
InterruptNotes ExchangeInterruptNotes() {
    return {
        ": stopping after the exchange in progress; nothing after it is sent (Ctrl-C again "
        "ends at once)\n",
        " again: ending at once, perhaps in the middle of an exchange (the next run's sweep "
        "finds the display)\n",
        false};
}

// The first note names operatorBaud, the speed restored by the wind-down; the second names
// kTransferBaudRate, because ending at once skips that step.
InterruptNotes TransferInterruptNotes(int operatorBaud) {
    return {
        ": breaking the transfer off; waiting for the display to finish its step and let go "
        "of what it receives, then setting it back to " +
            std::to_string(operatorBaud) + " baud (Ctrl-C again ends at once)\n",
        " again: ending at once; the display may still be at " + std::to_string(kTransferBaudRate) +
            " baud (the next Connect's sweep finds it there)\n",
        true};
}

}  // namespace zoptra::cli

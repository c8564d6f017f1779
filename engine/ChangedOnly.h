#pragma once
// "Changed only": the commands of All Download whose values the display holds already are
// marked to be skipped, judged by the display's configuration answer.

#include <string_view>
#include <vector>

#include "engine/AllDownload.h"

namespace zoptra {

struct TDisplayInfo;

// The members of the configuration answer that a command's value comes from; empty for a
// command whose value the answer does not hold (the brightness level: the answer gives the
// backlight code, which reads back 100 % and 60 % alike).
std::vector<std::string_view> MembersOfCommand(const SettingCommand& command);

// The members whose values the commands send: those of MembersOfCommand, and back_light for the
// brightness; each once.
std::vector<std::string_view> MembersSentBy(const std::vector<AllDownloadCommand>& commands);

// Marks skip on each command whose value equals the one the display's settings give, compared
// as the window holds both (AsGathered). A command is always sent when its value is not in the
// answer or a member it comes from was missing from it (heldMembers: the members read).
void SkipHeldCommands(std::vector<AllDownloadCommand>& commands, const TDisplayInfo& held,
                      const std::vector<std::string_view>& heldMembers);

}  // namespace zoptra

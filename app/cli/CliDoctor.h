#pragma once
// What doctor tells of a port's device before it asks for a display, each system its own way:
// CliDoctorPosix.cpp the device's owner, group and mode, the processes that hold it and
// ModemManager; CliDoctorWindows.cpp whether the port opens and, when not, why (another
// program holds it, there is no such port). Internal to zoptra-cli.

#include <string>

#include <nlohmann/json.hpp>

#include "app/cli/CliSession.h"
#include "comm/PortIdentity.h"

namespace zoptra::cli {

// Says each fact as a line and sets it in json; false when there is no device to ask.
bool ExamineDevice(Session& s, const PortIdentity& port, nlohmann::ordered_json& json);

// Where a user changes an adapter's latency timer that he may not change himself.
std::string LatencyTimerAdvice();

}  // namespace zoptra::cli

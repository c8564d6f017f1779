#include "app/cli/CliOptions.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/Catalogues.h"

namespace zoptra::cli {

namespace {

struct CommandForm {
    std::string_view name;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::vector<std::string_view> options;        // each takes a value
    std::vector<std::string_view> switches = {};  // each stands alone
};

const std::vector<CommandForm>& Commands() {
    static const std::vector<CommandForm> commands = {
        {"ports", 0, 0, {}},
        {"identify", 0, 0, {}},
        {"doctor", 0, 0, {}},
        {"get-settings", 0, 0, {"o"}},
        {"apply", 1, 1, {}, {"changed-only"}},
        {"diff", 1, 1, {}},
        {"line-check", 0, 0, {"count"}},
        {"text", 1, 1, {"at", "codepage"}},
        {"clear", 0, 0, {}},
        {"restart", 0, 0, {}},
        {"factory-reset", 0, 0, {}},
        {"format", 0, 0, {}},
        {"brightness", 1, 1, {}},
        {"show-picture", 1, 1, {}},
        {"charset-test", 1, 1, {}},
        {"qr", 0, 1, {"align", "picture", "image"}},
        {"download-fonts", 0, 0, {}},
        {"download", 2, 2, {}},
        {"download-picture", 2, 2, {}},
        {"update-firmware", 0, 0, {}},
    };
    return commands;
}

const CommandForm* FindCommand(std::string_view name) {
    for (const CommandForm& form : Commands()) {
        if (form.name == name) {
            return &form;
        }
    }
    return nullptr;
}

std::optional<int> DisplaySpeed(const std::string& text) {
    for (const TBaudRates& rate : PortBaudRates) {
        if (rate.BaudRateName == text) {
            return std::stoi(text);
        }
    }
    return std::nullopt;
}

// "--name=value", "--name value", "-o value": the option's name, or empty.
std::string OptionName(const std::string& arg) {
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
        return arg.substr(
            2, arg.find('=') == std::string::npos ? std::string::npos : arg.find('=') - 2);
    }
    if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
        return arg.substr(1);
    }
    return {};
}

ParseResult Fail(std::string error) {
    return ParseResult{std::nullopt, std::move(error)};
}

}  // namespace

std::optional<std::string> CommandLine::Option(const std::string& name) const {
    for (const auto& [key, value] : options) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    auto takeValue = [&](const std::string& arg, std::string& value) {
        if (const std::size_t eq = arg.find('=');
            arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            return true;
        }
        if (i + 1 >= args.size()) {
            return false;
        }
        value = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-') {
            break;
        }
        const std::string name = OptionName(arg);
        if (name == "p" || name == "port") {
            if (!takeValue(arg, line.global.port) || line.global.port.empty()) {
                return Fail("option " + arg + " needs a port");
            }
        } else if (name == "b" || name == "baud") {
            std::string value;
            if (!takeValue(arg, value)) {
                return Fail("option " + arg + " needs a speed");
            }
            line.global.baud = DisplaySpeed(value);
            if (!line.global.baud) {
                return Fail("speed " + value +
                            " is not one of the display's: 9600 19200 38400 57600 115200");
            }
        } else if (arg == "--json") {
            line.global.json = true;
        } else if (name == "v" || name == "verbose") {
            line.global.verbose = true;
        } else if (name == "y" || name == "yes") {
            line.global.yes = true;
        } else if (name == "h" || name == "help") {
            line.global.help = true;
        } else if (arg == "--version") {
            line.global.version = true;
        } else {
            return Fail("unknown option " + arg);
        }
    }
    if (line.global.help || line.global.version) {
        return ParseResult{std::move(line), {}};
    }
    if (i >= args.size()) {
        return Fail("no command given");
    }
    line.command = args[i++];
    const CommandForm* form = FindCommand(line.command);
    if (form == nullptr) {
        return Fail("unknown command " + line.command);
    }
    bool optionsEnded = false;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::string name = optionsEnded ? std::string() : OptionName(arg);
        if (name.empty()) {
            line.positional.push_back(arg);
            continue;
        }
        if (std::find(form->switches.begin(), form->switches.end(), name) != form->switches.end()) {
            if (arg.find('=') != std::string::npos) {
                return Fail("option --" + name + " takes no value");
            }
            line.options.emplace_back(name, std::string());
            continue;
        }
        if (std::find(form->options.begin(), form->options.end(), name) == form->options.end()) {
            return Fail(line.command + " takes no option " + arg);
        }
        std::string value;
        if (!takeValue(arg, value)) {
            return Fail("option " + arg + " needs a value");
        }
        line.options.emplace_back(name, value);
    }
    const std::size_t count = line.positional.size();
    if (count < form->minArgs || count > form->maxArgs) {
        return Fail(line.command + ": wrong number of arguments (see zoptra-cli -h)");
    }
    return ParseResult{std::move(line), {}};
}

std::string UsageText() {
    return "usage: zoptra-cli [-p PORT] [-b BAUD] [--json] [-v] [--yes] COMMAND [ARGS]\n"
           "       zoptra-cli -h | --help | --version\n"
           "options: -p, --port PORT  -b, --baud BAUD  --json  -v, --verbose  -y, --yes\n"
           "commands:\n"
           "  ports                              the port list: path, then identity, "
           "tab-separated\n"
           "  identify                           find the display: model, speed, firmware\n"
           "  doctor                             what stands between you and the display, per "
           "port\n"
           "  get-settings [-o FILE]             read the display's settings\n"
           "  apply [--changed-only] FILE        send the settings of a settings file (only\n"
           "                                     those the display does not hold yet)\n"
           "  diff FILE                          the settings where the display and FILE differ\n"
           "  line-check [--count N]             N identify exchanges: lost, garbled, round trip\n"
           "  text TEXT [--at ROW,COL] [--codepage NAME|auto]\n"
           "  clear | restart | factory-reset | format\n"
           "  brightness LEVEL                   1 to 4: 20, 40, 60, 100 %\n"
           "  show-picture N                     stored picture 1 to 10\n"
           "  charset-test RANGE                 0x20-0x3F 0x40-0x5F ... 0xE0-0xFF\n"
           "  qr TEXT [--align left|center|right] [--picture N]\n"
           "  qr --image FILE [--align ...]\n"
           "  download-fonts                     every built-in font and the character table\n"
           "  download ITEM FILE                 one item of the item table, from a file\n"
           "  download-picture SLOT IMAGE        a picture into slot 73..86\n"
           "  update-firmware                    the firmware update\n"
           "exit status: 0 done, 1 the display refused or an item failed, 2 usage or input\n"
           "file error, 3 no display found or port not usable\n";
}

}  // namespace zoptra::cli

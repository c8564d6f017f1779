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
        {"apply", 1, 1, {}, {"changed-only", "all"}},
        {"diff", 1, 1, {}, {"all"}},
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

namespace {

// The options of the whole run, before the command or among its arguments.
enum class GlobalTaken { NotGlobal, Taken, Failed };

class ArgumentCursor {
  public:
    explicit ArgumentCursor(const std::vector<std::string>& args) : args_(args) {}
    bool AtEnd() const { return i_ >= args_.size(); }
    const std::string& Current() const { return args_[i_]; }
    void Next() { ++i_; }
    // The value of the option at the cursor: after "=" in "--name=value", else the next
    // argument (the cursor moves onto it).
    bool TakeValue(std::string& value) {
        const std::string& arg = Current();
        if (const std::size_t eq = arg.find('=');
            arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            return true;
        }
        if (i_ + 1 >= args_.size()) {
            return false;
        }
        value = args_[++i_];
        return true;
    }

  private:
    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
};

GlobalTaken TakeGlobalOption(ArgumentCursor& cursor, GlobalOptions& global, std::string& error) {
    const std::string arg = cursor.Current();
    const std::string name = OptionName(arg);
    if (name == "p" || name == "port") {
        if (!cursor.TakeValue(global.port) || global.port.empty()) {
            error = "option " + arg + " needs a port";
            return GlobalTaken::Failed;
        }
    } else if (name == "b" || name == "baud") {
        std::string value;
        if (!cursor.TakeValue(value)) {
            error = "option " + arg + " needs a speed";
            return GlobalTaken::Failed;
        }
        global.baud = DisplaySpeed(value);
        if (!global.baud) {
            error =
                "speed " + value + " is not one of the display's: 9600 19200 38400 57600 115200";
            return GlobalTaken::Failed;
        }
    } else if (arg == "--json") {
        global.json = true;
    } else if (name == "v" || name == "verbose") {
        global.verbose = true;
    } else if (name == "y" || name == "yes") {
        global.yes = true;
    } else if (name == "h" || name == "help") {
        global.help = true;
    } else if (arg == "--version") {
        global.version = true;
    } else {
        return GlobalTaken::NotGlobal;
    }
    return GlobalTaken::Taken;
}

// The command's own option at the cursor, or an error.
std::string TakeCommandOption(ArgumentCursor& cursor, const CommandForm& form, CommandLine& line) {
    const std::string& arg = cursor.Current();
    const std::string name = OptionName(arg);
    if (std::find(form.switches.begin(), form.switches.end(), name) != form.switches.end()) {
        if (arg.find('=') != std::string::npos) {
            return "option --" + name + " takes no value";
        }
        line.options.emplace_back(name, std::string());
        return {};
    }
    if (std::find(form.options.begin(), form.options.end(), name) == form.options.end()) {
        return line.command + " takes no option " + arg;
    }
    std::string value;
    if (!cursor.TakeValue(value)) {
        return "option " + arg + " needs a value";
    }
    line.options.emplace_back(name, value);
    return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    ArgumentCursor cursor(args);
    std::string error;
    for (; !cursor.AtEnd() && !cursor.Current().empty() && cursor.Current()[0] == '-';
         cursor.Next()) {
        const GlobalTaken taken = TakeGlobalOption(cursor, line.global, error);
        if (taken == GlobalTaken::Failed) {
            return Fail(error);
        }
        if (taken == GlobalTaken::NotGlobal) {
            return Fail("unknown option " + cursor.Current());
        }
    }
    if (line.global.help || line.global.version) {
        return ParseResult{std::move(line), {}};
    }
    if (cursor.AtEnd()) {
        return Fail("no command given");
    }
    line.command = cursor.Current();
    cursor.Next();
    const CommandForm* form = FindCommand(line.command);
    if (form == nullptr) {
        return Fail("unknown command " + line.command);
    }
    // The global options may follow the command too, as in "zoptra-cli doctor -p /dev/ttyUSB0";
    // after "--" every argument is one of the command's.
    bool optionsEnded = false;
    for (; !cursor.AtEnd(); cursor.Next()) {
        const std::string& arg = cursor.Current();
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || OptionName(arg).empty()) {
            line.positional.push_back(arg);
            continue;
        }
        const GlobalTaken taken = TakeGlobalOption(cursor, line.global, error);
        if (taken == GlobalTaken::Failed) {
            return Fail(error);
        }
        if (taken == GlobalTaken::NotGlobal) {
            if (error = TakeCommandOption(cursor, *form, line); !error.empty()) {
                return Fail(error);
            }
        }
    }
    if (line.global.help || line.global.version) {
        return ParseResult{std::move(line), {}};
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
           "options (before or after the command): -p, --port PORT  -b, --baud BAUD  --json\n"
           "         -v, --verbose  -y, --yes\n"
           "commands:\n"
           "  ports                              the port list: path, then identity, "
           "tab-separated\n"
           "  identify                           find the display: model, speed, firmware\n"
           "  doctor                             what stands between you and the display, per "
           "port\n"
           "  get-settings [-o FILE]             read the display's settings\n"
           "  apply [--changed-only] [--all] FILE\n"
           "                                     send the settings of a settings file (only\n"
           "                                     those the display does not hold yet; --all:\n"
           "                                     main text, picture show, command set, speed too)\n"
           "  diff [--all] FILE                  the settings where the display and FILE differ\n"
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

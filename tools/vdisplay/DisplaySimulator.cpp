#include "tools/vdisplay/DisplaySimulator.h"

#include <utility>

#include "tools/vdisplay/SimulatorState.h"

namespace zoptra {

std::uint32_t ReadBe32(std::string_view four) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < four.size(); ++i) {
        value = (value << 8) | static_cast<unsigned char>(four[i]);
    }
    return value;
}

std::string Be32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

DisplaySimulator::State::State(DisplaySimulatorOptions o)
    : options(std::move(o)),
      modelName(options.modelName),
      row(VirtualModelRow(options.modelName)),
      version(options.firmwareVersion),
      keys(options.keys),
      faults(options.faults) {
    lineBaud = CodeOfBaud(options.baud) >= 0 ? options.baud : 9600;
    settings = options.settings ? *options.settings : FactoryDisplaySettings();
    settings.Baud_Rate = static_cast<std::uint8_t>(CodeOfBaud(lineBaud));
    factory = settings;
}

void DisplaySimulator::State::Run(bool atGap) {
    waitsForGap = false;
    for (;;) {
        if (phase == TransferPhase::LineClosed) {
            input.clear();
            return;
        }
        if (phase == TransferPhase::ReceivingFile) {
            TakeFileBytes();
            if (phase == TransferPhase::ReceivingFile) {
                return;
            }
            continue;
        }
        if (phase == TransferPhase::ReceivingQr) {
            TakeQrBytes();
            if (phase == TransferPhase::ReceivingQr) {
                return;
            }
            continue;
        }
        if (input.empty()) {
            return;
        }
        std::size_t used = 0;
        Step step = Step::Drop;
        const bool inBlocks = phase == TransferPhase::ReceivingBlocks;
        switch (phase) {
            case TransferPhase::ReceivingBlocks:
                step = BlockStep(used);
                break;
            case TransferPhase::AwaitingStart:
                step = AwaitingStartStep(used);
                break;
            case TransferPhase::UpgradeReady:
                step = UpgradeReadyStep(used);
                break;
            default:
                step = Command(atGap, used);
                break;
        }
        switch (step) {
            case Step::NeedMore:
                return;
            case Step::NeedGap:
                waitsForGap = true;
                return;
            case Step::Switch:
                break;
            case Step::Drop:
                input.erase(0, 1);
                ++counters.dropped;
                break;
            case Step::Done:
                if (!inBlocks) {
                    JournalMessage(std::string_view(input).substr(0, used));
                }
                input.erase(0, used);
                ++counters.commands;
                break;
        }
    }
}

void DisplaySimulator::State::Journal(const std::string& line) const {
    if (options.journal) {
        options.journal(line);
    }
}

void DisplaySimulator::State::JournalMessage(std::string_view message) const {
    if (!options.journal) {
        return;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::size_t kShown = 8;
    std::string line;
    for (std::size_t i = 0; i < message.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(message[i]);
        line += kHex[byte >> 4];
        line += kHex[byte & 0x0F];
        line += ' ';
    }
    line += "(" + std::to_string(message.size()) + " bytes)";
    Journal(line);
}

void DisplaySimulator::State::Answer(const std::string& bytes) {
    if (faults.silent || bytes.empty()) {
        return;
    }
    std::string all = faults.garbageBefore + bytes;
    std::chrono::milliseconds delay(faults.lateMs);
    const auto piece = static_cast<std::size_t>(faults.splitPieceBytes);
    if (piece == 0 || all.size() <= piece) {
        out.push_back({std::move(all), delay, false});
        return;
    }
    for (std::size_t at = 0; at < all.size(); at += piece) {
        out.push_back({all.substr(at, piece), delay, false});
        delay = std::chrono::milliseconds(DisplayFaults::kSplitGapMs);
    }
}

void DisplaySimulator::State::Echo(std::string_view command) {
    std::string echo(command);
    if (faults.wrongEcho && !echo.empty()) {
        echo.back() = static_cast<char>(static_cast<unsigned char>(echo.back()) + 1);
    }
    Answer(echo);
}

void DisplaySimulator::State::HangUp() {
    out.push_back({std::string(), std::chrono::milliseconds(0), true});
    phase = TransferPhase::LineClosed;
    input.clear();
}

DisplaySimulator::DisplaySimulator(DisplaySimulatorOptions options)
    : s_(std::make_unique<State>(std::move(options))) {}

DisplaySimulator::~DisplaySimulator() = default;

std::vector<DisplayEmission> DisplaySimulator::Feed(std::string_view bytes) {
    s_->counters.bytesIn += bytes.size();
    if (s_->phase != TransferPhase::LineClosed) {
        s_->input.append(bytes);
        s_->Run(false);
    }
    return std::exchange(s_->out, {});
}

std::vector<DisplayEmission> DisplaySimulator::LineQuiet(std::chrono::milliseconds quiet) {
    if (quiet >= kTransferGiveUp) {
        s_->GiveUpTransfer();
    }
    if (quiet >= kMessageGap && s_->waitsForGap) {
        s_->Run(true);
    }
    return std::exchange(s_->out, {});
}

const std::string& DisplaySimulator::ModelName() const {
    return s_->modelName;
}
int DisplaySimulator::ModelRow() const {
    return s_->row;
}
unsigned DisplaySimulator::FirmwareVersion() const {
    return s_->version;
}
unsigned DisplaySimulator::LineBaud() const {
    return s_->lineBaud;
}
const TDisplayInfo& DisplaySimulator::Settings() const {
    return s_->settings;
}
const DisplayKeys& DisplaySimulator::Keys() const {
    return s_->keys;
}
const DisplayScreen& DisplaySimulator::Screen() const {
    return s_->screen;
}
TransferPhase DisplaySimulator::Phase() const {
    return s_->phase;
}
const DisplayCounters& DisplaySimulator::Counters() const {
    return s_->counters;
}
bool DisplaySimulator::WaitsForGap() const {
    return s_->waitsForGap;
}
const DisplayFaults& DisplaySimulator::Faults() const {
    return s_->faults;
}
void DisplaySimulator::SetFaults(DisplayFaults faults) {
    s_->faults = std::move(faults);
}
const std::map<std::uint32_t, std::string>& DisplaySimulator::Flash() const {
    return s_->flash;
}
const std::map<std::string, std::string>& DisplaySimulator::Files() const {
    return s_->files;
}

int DisplaySimulator::PanelWidth() const {
    return s_->row == 0 || s_->row == 1 ? 480 : 800;
}
int DisplaySimulator::PanelHeight() const {
    return s_->row == 0 || s_->row == 1 ? 272 : 480;
}

std::string DisplaySimulator::StoredPicture(int number) const {
    if (number < 0 || number > 10) {
        return {};
    }
    if (ModelStoresFiles(s_->row)) {
        const std::string name =
            number == 0 ? std::string("Picture_logo.jpg") : "P" + std::to_string(number) + ".jpg";
        const auto it = s_->files.find(name);
        return it == s_->files.end() ? std::string() : it->second;
    }
    const std::uint32_t address =
        number == 0 ? 0x004FB000u : 0x005B7000u + static_cast<std::uint32_t>(number - 1) * 0xBC000u;
    const auto it = s_->flash.find(address);
    return it == s_->flash.end() ? std::string() : it->second;
}

}  // namespace zoptra

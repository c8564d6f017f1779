/*
 * Wraps the window's and the tabs' command interfaces so that a command asks a stop predicate
 * before it reaches the wrapped object. While the predicate is false the call and its result pass
 * straight through; once it is true the command is refused with a failure value of its own return
 * type. The two classes differ in how they report this: one fills the caller's error text, the
 * other returns a failed result. The wrapped objects are borrowed and must outlive their wrappers.
 */
#include "ui/main/StoppingCommands.h"

#include "ui/main/QtText.h"

namespace zoptra {
namespace {

// The result of `call`; `refused` when the line is asked to stop.
template <class R, class Call>
R Unless(const std::function<bool()>& stopping, R refused, Call call) {
    // Asked once, before the call: a stop that arrives while the call runs does not break it off
    // here, it refuses the next one.
    if (stopping()) {
        return refused;
    }
    return call();
}

class StoppingWindowCommandsImpl final : public WindowCommands {
  public:
    StoppingWindowCommandsImpl(WindowCommands& inner, std::function<bool()> stopping)
        : inner_(inner), stopping_(std::move(stopping)) {}

    int FindDevice(std::u16string& e) override {
        // The -1 also sets the template's result type to int. Without it the type would default to
        // bool: a row 3 from the inner call would come back as 1, and a refusal as 0 instead of
        // -1.
        return Bool(
            e, [&] { return inner_.FindDevice(e); }, -1);
    }
    std::uint32_t GetFirmwareVersion() override {
        // This command has no error text to fill, so a refusal shows as version 0 and nothing
        // else.
        return Unless(stopping_, std::uint32_t{0}, [&] { return inner_.GetFirmwareVersion(); });
    }
    bool ClearDisplay(std::u16string& e) override {
        return Bool(e, [&] { return inner_.ClearDisplay(e); });
    }
    // Passed on without asking the predicate, so the hint can still be fetched while stopping.
    std::u16string OpenFailureHint() override { return inner_.OpenFailureHint(); }
    void GetConfiguration(std::u16string& e, std::u16string& json) override {
        // Cleared before the check, so that a refused call cannot leave an earlier configuration
        // in the caller's string.
        json.clear();
        // The inner call returns nothing; the lambda's true merely satisfies the helper and is
        // dropped. The caller learns of a refusal from the error text.
        Bool(e, [&] {
            inner_.GetConfiguration(e, json);
            return true;
        });
    }
    bool WaitDevice(std::u16string& e, bool keepOpen) override {
        return Bool(e, [&] { return inner_.WaitDevice(e, keepOpen); });
    }
    bool SetCommandMode(int row, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetCommandMode(row, e); });
    }
    bool SetBaudRate(int row, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetBaudRate(row, e); });
    }
    bool SetTextColor(int area, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetTextColor(area, r, g, b, e); });
    }
    bool SetBackColor(int area, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                      std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetBackColor(area, r, g, b, e); });
    }
    bool SetTitleMode(std::uint8_t mode, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetTitleMode(mode, e); });
    }
    bool SetMainTextLines(std::uint8_t lineMode, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetMainTextLines(lineMode, e); });
    }
    bool SetMainText(const std::string& text, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetMainText(text, e); });
    }
    bool SetWelcomeLine1(const std::string& text, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetWelcomeLine1(text, e); });
    }
    bool SetWelcomeLine2(const std::string& text, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetWelcomeLine2(text, e); });
    }
    bool SetWelcomeScroll(std::uint8_t flags, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetWelcomeScroll(flags, e); });
    }
    bool SetPlaySelection(std::uint16_t mask, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetPlaySelection(mask, e); });
    }
    bool SetStandbySeconds(std::uint8_t seconds, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetStandbySeconds(seconds, e); });
    }
    bool SetIntervalSeconds(std::uint8_t seconds, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetIntervalSeconds(seconds, e); });
    }
    bool SetBrightness(std::uint8_t level, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SetBrightness(level, e); });
    }
    bool SelectInterChar(std::uint8_t number, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SelectInterChar(number, e); });
    }
    bool SelectCodePage(std::uint8_t number, std::u16string& e) override {
        return Bool(e, [&] { return inner_.SelectCodePage(number, e); });
    }
    bool FactoryReset(std::u16string& e) override {
        return Bool(e, [&] { return inner_.FactoryReset(e); });
    }
    bool Restart(std::u16string& e) override {
        return Bool(e, [&] { return inner_.Restart(e); });
    }

  private:
    // A command refused while the window closes fails with the stopping text.
    template <class Call, class R = bool>
    R Bool(std::u16string& e, Call call, R refused = R{}) {
        // Example: a stop during SetBrightness lets that command end with its own result; a
        // following SetTextColor finds the predicate true and returns false with the stopping
        // text, so a group that checks its results ends there.
        if (stopping_()) {
            // The error text is written on refusal alone; otherwise its content is left to the
            // inner command.
            e = kStoppingText;
            return refused;
        }
        return call();
    }

    // Borrowed, not owned.
    WindowCommands& inner_;
    // This wrapper's own copy, called on whatever thread issues the command; what it captures must
    // stay alive as long as commands can come.
    std::function<bool()> stopping_;
};

// The tab commands carry their error inside the returned value, so a refusal needs no output
// parameter.
class StoppingTabCommandsImpl final : public TabCommands {
  public:
    StoppingTabCommandsImpl(TabCommands& inner, std::function<bool()> stopping)
        : inner_(inner), stopping_(std::move(stopping)) {}

    CommandResult ShowPicture(int pictureNo) override {
        return Result([&] { return inner_.ShowPicture(pictureNo); });
    }
    CommandResult SetPlaySelection(int mask) override {
        return Result([&] { return inner_.SetPlaySelection(mask); });
    }
    CommandResult SetStandbySeconds(int seconds) override {
        return Result([&] { return inner_.SetStandbySeconds(seconds); });
    }
    CommandResult SetIntervalSeconds(int seconds) override {
        return Result([&] { return inner_.SetIntervalSeconds(seconds); });
    }
    CommandResult SendText(const std::string& bytes) override {
        return Result([&] { return inner_.SendText(bytes); });
    }
    CommandResult SendTextAt(int row, int column, const std::string& bytes) override {
        return Result([&] { return inner_.SendTextAt(row, column, bytes); });
    }
    CommandResult ClearDisplay() override {
        return Result([&] { return inner_.ClearDisplay(); });
    }
    CommandResult SendRaw(const std::string& bytes) override {
        return Result([&] { return inner_.SendRaw(bytes); });
    }
    CommandResult ShowQrCode(int alignment, const std::string& text) override {
        return Result([&] { return inner_.ShowQrCode(alignment, text); });
    }
    CommandResult ShowQrCodeAt(int alignment, int pictureNo, const std::string& text) override {
        return Result([&] { return inner_.ShowQrCodeAt(alignment, pictureNo, text); });
    }
    // The flow as a whole, its pauses included: once begun it ends, so that the display gets
    // back to the operator's speed.
    std::optional<int> ShowQrPictureFlow(const QString& fileName, int alignment) override {
        // An empty optional stands for the refusal, without the stopping text. The inner call runs
        // the whole flow, so the predicate is not asked again between its steps.
        return Unless(stopping_, std::optional<int>(),
                      [&] { return inner_.ShowQrPictureFlow(fileName, alignment); });
    }
    CommandResult FormatStorage() override {
        return Result([&] { return inner_.FormatStorage(); });
    }

  private:
    // The refusal value is an argument and so is built on each call, even when the command then
    // goes ahead. It holds false and the stopping text converted to a QString.
    template <class Call>
    CommandResult Result(Call call) {
        return Unless(stopping_, CommandResult{false, Q(std::u16string(kStoppingText))}, call);
    }

    TabCommands& inner_;
    std::function<bool()> stopping_;
};

}  // namespace

// The caller owns the returned wrapper and keeps `inner` alive beside it. `stopping` must hold a
// callable: an empty std::function would throw std::bad_function_call at the first command that
// asks it.
std::unique_ptr<WindowCommands> StoppingWindowCommands(WindowCommands& inner,
                                                       std::function<bool()> stopping) {
    return std::make_unique<StoppingWindowCommandsImpl>(inner, std::move(stopping));
}

std::unique_ptr<TabCommands> StoppingTabCommands(TabCommands& inner,
                                                 std::function<bool()> stopping) {
    // Taken by value and moved on, so the same predicate can be given to both factories and each
    // wrapper holds its own copy.
    return std::make_unique<StoppingTabCommandsImpl>(inner, std::move(stopping));
}

}  // namespace zoptra

// The transfer jobs: fonts, one item, a picture, the firmware. Each runs as a job of a line
// session; the command waits for its end and turns it into the exit status.

#include <chrono>
#include <memory>

#include "app/cli/CliInterrupt.h"
#include "app/cli/CliPicture.h"
#include "app/cli/CliSession.h"
#include "core/InputFile.h"
#include "core/KeyFile.h"
#include "core/PathText.h"
#include "core/Utf.h"
#include "engine/Engine.h"
#include "engine/ItemBytes.h"
#include "engine/LineSession.h"
#include "engine/QueueRules.h"
#include "imaging/CropLayout.h"
#include "protocol/DisplayModels.h"
#include "resources/AsciiCase.h"
#include "resources/DownloadItems.h"
#include "resources/DownloadPositions.h"
#include "resources/SlotSizes.h"

namespace zoptra::cli {

namespace {

std::string_view EndName(JobEnd end) {
    switch (end) {
        case JobEnd::Done:
            return "done";
        case JobEnd::Failed:
            return "failed";
        case JobEnd::TimedOut:
            return "timed-out";
        case JobEnd::NotStarted:
            return "not-started";
        case JobEnd::Declined:
            return "declined";
    }
    return "failed";
}

// Runs a job as the window does: on a line session whose thread holds a fresh engine, the
// session's job ending with the engine's JobFinished. A signal meanwhile (SIGINT, SIGTERM,
// SIGHUP, SIGPIPE) asks the session to stop, whose stop handler breaks the transfer off, which
// brings the display back to its own speed before the run ends.
template <class Start>
int RunJob(Session& s, const char* name, Start start) {
    LineSession line;
    std::unique_ptr<Engine> engine;
    line.CallOnLine([&] { engine = std::make_unique<Engine>(s.host, s.link); });
    line.SetStopHandler([&engine] { engine->Abort(); });
    s.host.SetLine(&line);
    InterruptWatch interrupt([&line](int) { line.Stop(); }, s.baud,
                             s.io.stderrIsTerminal && !s.reporter.Json());
    // The job is over at once when the start says it does not go on.
    line.Submit(name, [&] { return !start(*engine); });
    while (!line.WaitUntilIdle(std::chrono::milliseconds(20))) {
        interrupt.Poll();
    }
    line.CallOnLine([&] { engine.reset(); });
    s.host.SetLine(nullptr);
    const std::optional<JobResult>& finished = s.host.Finished();
    if (finished) {
        s.result["end"] = EndName(finished->end);
        s.result["succeeded"] = finished->succeeded;
        s.result["failed"] = finished->failed;
        s.result["sent"] = finished->succeeded + finished->failed;
        s.result["not_sent"] = finished->notSent;
        s.result["message"] = Utf16ToUtf8(finished->message);
    }
    if (interrupt.Signal() != 0) {
        s.result["interrupted"] = SignalName(interrupt.Signal());
        return s.Fail(kExitFailed, std::string("interrupted by ") + SignalName(interrupt.Signal()));
    }
    if (!finished) {
        return s.Fail(kExitFailed, "the job could not start");
    }
    if (finished->end != JobEnd::Done) {
        if (finished->message.empty()) {
            return s.Fail(kExitFailed, "the job ended " + std::string(EndName(finished->end)));
        }
        // Its box was the error line already; a job broken off says as well what it left.
        std::string error = ErrorLine(Utf16ToUtf8(finished->message));
        if (finished->notSent > 0) {
            const std::u16string brokenOff = BrokenOffLine(finished->notSent);
            s.reporter.Message(brokenOff, MsgIcon::Error);
            error += " " + Utf16ToUtf8(brokenOff);
        }
        s.result["error"] = error;
        return kExitFailed;
    }
    if (finished->failed > 0) {
        return s.Fail(kExitFailed, std::to_string(finished->failed) + " of " +
                                       std::to_string(finished->succeeded + finished->failed) +
                                       " items failed");
    }
    // A job asked to move items that moved none is no success, whatever its box says.
    if (finished->succeeded == 0) {
        return s.Fail(kExitFailed, "nothing was downloaded");
    }
    return kExitDone;
}

std::optional<int> ItemRow(const std::string& name) {
    for (int row = 0; row < kDownloadItemCount; ++row) {
        if (CompareIgnoringCase(DownloadItems[static_cast<std::size_t>(row)].Name, name) == 0) {
            return row;
        }
    }
    return std::nullopt;
}

// The transfer jobs authenticate the display with the key file: a missing or malformed one is
// an input error found before anything is sent.
int CheckKeyFile(Session& s) {
    const Result<DisplayKeys> keys = ReadKeyFile();
    if (!keys) {
        return s.Fail(kExitUsage, keys.error());
    }
    return kExitDone;
}

// The picture fitted to the slot of the connected model, as the image dialog fits it when the
// operator confirms at once.
int PutPictureIntoSlot(Session& s, int slot) {
    const SlotSize size = SlotPictureSize(slot, s.model);
    if (!size.Offered()) {
        return s.Fail(kExitUsage,
                      "slot " + std::to_string(slot) + " is not offered by " +
                          std::string(DisplayModels[static_cast<std::size_t>(s.model)]));
    }
    s.host.SetSlotPicture(
        slot, RenderConfirmedAtOnce(s.plan.picture, PixelSize(size.width, size.height)));
    return kExitDone;
}

}  // namespace

int PrepareJob(Session& s) {
    return CheckKeyFile(s);
}

int RunDownloadFonts(Session& s) {
    return RunJob(s, "fonts", [&](Engine& e) { return e.StartFontDownload(s.model); });
}

int PrepareDownload(Session& s) {
    const std::string& name = s.line.positional[0];
    const std::string& file = s.line.positional[1];
    const auto row = ItemRow(name);
    if (!row) {
        return s.Fail(kExitUsage, "no item " + name + " in the item table");
    }
    s.plan.itemRow = *row;
    if (PictureSlotOfItemRow(*row) != 0) {
        const Result<Pixels> picture = LoadPicture(file);
        if (!picture) {
            return s.Fail(kExitUsage, picture.error());
        }
        s.plan.picture = *picture;
        return CheckKeyFile(s);
    }
    const Result<std::string> bytes = ReadInputFile(PathFromUtf8(file), kMaxItemFileBytes);
    if (!bytes) {
        return s.Fail(kExitUsage, u"cannot download " + Utf8ToUtf16(file) + u": " + bytes.error());
    }
    s.plan.file = file;
    return CheckKeyFile(s);
}

int RunDownload(Session& s) {
    const TDownloadItem& item = DownloadItems[static_cast<std::size_t>(s.plan.itemRow)];
    if (!ModelStoresFilesByName(s.model) && item.FlashAddress == kNoFlashAddress) {
        return s.Fail(kExitUsage,
                      std::string(item.Name) + " is not offered by " +
                          std::string(DisplayModels[static_cast<std::size_t>(s.model)]));
    }
    if (const int slot = PictureSlotOfItemRow(s.plan.itemRow); slot != 0) {
        if (const int status = PutPictureIntoSlot(s, slot); status != kExitDone) {
            return status;
        }
    }
    s.host.SetChosenFile(s.plan.file);
    return RunJob(s, "download",
                  [&](Engine& e) { return e.StartSingleDownload(s.model, s.plan.itemRow); });
}

int PrepareDownloadPicture(Session& s) {
    const auto slot = NumberIn(s.line.positional[0], kFirstSlot, kLastSlot);
    if (!slot) {
        return s.Fail(kExitUsage, "no picture slot " + s.line.positional[0] + " (73 to 86)");
    }
    const Result<Pixels> picture = LoadPicture(s.line.positional[1]);
    if (!picture) {
        return s.Fail(kExitUsage, picture.error());
    }
    s.plan.slot = *slot;
    s.plan.picture = *picture;
    return CheckKeyFile(s);
}

int RunDownloadPicture(Session& s) {
    if (const int status = PutPictureIntoSlot(s, s.plan.slot); status != kExitDone) {
        return status;
    }
    return RunJob(s, "pictures",
                  [&](Engine& e) { return e.StartPictureDownload(s.model, {s.plan.slot}); });
}

int RunUpdateFirmware(Session& s) {
    s.host.SetConfirmed(true);  // asked before the line was touched
    return RunJob(s, "firmware", [&](Engine& e) { return e.StartFirmwareUpdate(s.model); });
}

}  // namespace zoptra::cli

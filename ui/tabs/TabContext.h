#pragma once
// What the picture, display-test and service tabs need of the window that holds them.
// The main window implements it; window tests implement it with answering fakes, so every
// message box, file dialog and job start of the tabs can be seen and answered.

#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>
#include <QString>

#include "core/SystemLanguage.h"
#include "engine/EngineHost.h"  // MsgIcon, MsgAnswer
#include "ui/tabs/TabCommands.h"

namespace zoptra {

class TabContext {
  public:
    virtual ~TabContext() = default;

    // The selected row of the model box (0 to 6), -1 while no display was found.
    virtual int ModelRow() const = 0;

    // The language of the window (kLangChinesePrc: Chinese); typed texts go to the display in
    // its ANSI code page.
    virtual std::uint16_t LanguageId() const { return kLangEnglishUs; }

    // Copies every setting control of the window into the settings record, the picture tab's
    // show selection, standby time and play interval included.
    virtual void GatherSettings() = 0;

    // The one message box of the tool (caption "Zoptra"); a question offers Yes and No, every
    // other box only OK. Returns the button pressed.
    virtual MsgAnswer ShowMsg(const QString& text, MsgIcon icon) = 0;

    // The one file-open dialog; an empty result means cancelled.
    virtual QString ChooseOpenFile(const QString& filter) = 0;

    // The image conversion dialog for slot `pictureNo`: `bitmap` arrives with the slot size and
    // 24 bits per pixel; true when the operator confirmed a picture, which is then in `bitmap`.
    virtual bool ShowImageConvert(int pictureNo, QImage& bitmap) = 0;

    // The service code was typed: show the tabs "Download File" and "Firmware Updates".
    virtual void RevealServiceTabs() = 0;

    // A code-page selector of a tab chose `row` of the code-page table: select it in the
    // window's other code-page selectors as well.
    virtual void CodePageRowChosen(int row) = 0;

    // Job starts of the transfer engine; they return at once, the engine reports through the
    // window (progress, log, "Done!" box) and disables the window while it runs.
    // The picture job: the slots (73 to 86) from PictureTab::CollectDownloadSlots, never empty;
    // the engine reads their pictures through PictureTab::SlotPicture.
    virtual void StartPictureJob(const std::vector<int>& slotTags) = 0;
    // One item of the download table (row 0 to 92) from the chosen file.
    virtual void StartSingleItemJob(int itemRow, const QString& fileName) = 0;
    // Every built-in font and the Big5-to-GBK table ("Font Download").
    virtual void StartFontJob() = 0;

    // The tab's display commands: `commands` runs as one job on the window's line (its thread,
    // not the tab's) and `shown` gets its result on the tab's thread once it is over; nothing
    // runs while the line is busy. Without a line of its own, both run at once.
    virtual void RunCommands(std::function<CommandResult()> commands,
                             std::function<void(const CommandResult&)> shown) {
        shown(commands());
    }
};

}  // namespace zoptra

#pragma once
// What the picture, display-test and service tabs may reach of the main window that holds
// them. The main window implements it; tab tests implement it with answering fakes, so every
// message box, file dialog and job start of a tab can be seen and answered.
//
// The message icons and answers are those of the engine's host interface, so that one box
// seam serves the window, the tabs and the engine alike.

#include <QImage>
#include <QString>

#include "engine/EngineHost.h"

namespace zoptra {

struct TDisplayInfo;

class MainWindowContext {
public:
    virtual ~MainWindowContext() = default;

    // The selected row of the model box (0 to 6), -1 while no display was found.
    virtual int ModelRow() const = 0;

    // The settings record as the window holds it; fill it first with GatherSettings.
    virtual TDisplayInfo& DisplayInfo() = 0;

    // Copies every setting control of the window into the settings record, the picture tab's
    // show selection, standby time and play interval included.
    virtual void GatherSettings() = 0;

    // The window's side of the engine: progress display, log view, enable/disable.
    virtual EngineHost& Host() = 0;

    // The one message box of the tool (caption "Zoptra"); a question offers Yes and No.
    virtual MsgAnswer ShowMsg(const QString& text, MsgIcon icon) = 0;

    // The one file-open dialog; an empty result means cancelled.
    virtual QString ChooseOpenFile(const QString& filter) = 0;

    // The image conversion dialog for slot `pictureNo`: `bitmap` arrives with the slot size and
    // 24 bits per pixel; true when the operator confirmed a picture, which is then in `bitmap`.
    virtual bool ShowImageConvert(int pictureNo, QImage& bitmap) = 0;

    // The service code was typed: show the tabs "Download File" and "Firmware Updates".
    virtual void RevealServiceTabs() = 0;

    // The operator chose `row` of the code-page table in the test tab's selector: select it in
    // the window's other code-page selectors as well.
    virtual void CodePageRowChosen(int row) = 0;

    // Job starts of the transfer engine; they return at once, the engine reports through the
    // window (progress, log, "Done!" box) and disables the window while it runs.
    // The picture job reads the slots through the picture tab's slot accessors.
    virtual void StartPictureJob() = 0;
    // One item of the download table (row 0 to 92) from the chosen file.
    virtual void StartSingleItemJob(int itemRow, const QString& fileName) = 0;
    // Every built-in font and the Big5-to-GBK table ("Font Download").
    virtual void StartFontJob() = 0;
};

}  // namespace zoptra

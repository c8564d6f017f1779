#pragma once
// The tab "Display Testing": a test text in a chosen code page, the seven character-range
// buttons, QR codes, and the service code that reveals the two hidden tabs.

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "ui/tabs/TabCommands.h"

namespace Ui {
class TestTab;
}

namespace zoptra {

class TabContext;

// The character-range string (CharacterRangeBytes, protocol/CharacterRanges.h) of a test
// button's tag (101 to 103, 201 to 204); empty otherwise.
std::string CharacterRangeOfTag(int tag);

// The service code that reveals the tabs "Download File" and "Firmware Updates".
inline constexpr char16_t kServiceCode[] = u"2705392";

class TestTab : public QWidget {
    Q_OBJECT

  public:
    TestTab(TabContext& context, TabCommands& commands, QWidget* parent = nullptr);
    ~TestTab() override;

    // The connection flow shows "Picture No:" and "Show QrCode At" for model rows 1, 3, 5, 6.
    void SetQrOverPictureVisible(bool visible);

    // Keeps this tab's code-page selector in step with the window's others (no echo back).
    void SelectCodePageRow(int row);
    int CodePageRow() const;

  protected:
    void changeEvent(QEvent* event) override;  // captions follow the installed translator

  private slots:
    void btn_TextSendClick();
    void btn_ClearDisplayClick();
    void btn_textText_centerClick();
    void cbb_codepage_testClick(int row);
    void actCodePageTestExecute();
    void btn_ShowQrCodeClick();
    void btn_ShowQrCodeAtClick();
    void edt_TextChange(const QString& text);
    // The characters of the text that the chosen code page turns into "?", counted in red beside
    // the text and listed in its tooltip; the code-page box's tooltip names the pages that hold
    // the whole text.
    void ShowTextCoverage();

  private:
    void actButtonCreatExecute();
    void ShowQrPicture(int alignment);
    void ShowFailure(const QString& errText);
    // Sends `command` on the window's line; a failure's text is shown once it is over.
    void Send(std::function<CommandResult()> command);
    int Alignment() const;

    std::unique_ptr<::Ui::TestTab> ui_;
    TabContext& context_;
    TabCommands& commands_;
};

}  // namespace zoptra

#pragma once
// The tab "Download File": one item from a chosen file, every built-in font, "Format", and the
// transfer log view redt_log that the window's ShowLogOnRichEdit writes to.

#include <memory>

#include <QWidget>

namespace Ui {
class ServiceTab;
}

namespace zoptra {

class TabContext;
class TabCommands;

class ServiceTab : public QWidget {
    Q_OBJECT

  public:
    ServiceTab(TabContext& context, TabCommands& commands, QWidget* parent = nullptr);
    ~ServiceTab() override;

    // Appends one line to the log view; an error line turns the text colour red, and it stays
    // red for the lines after it.
    void ShowLogOnRichEdit(const QString& text, bool isError);
    void ClearLog();
    QString LogText() const;

    int SelectedItemRow() const;  // -1 when none
    QString ChosenFile() const;   // empty when none

  protected:
    void changeEvent(QEvent* event) override;  // captions follow the installed translator

  private slots:
    void cbbCharsetChange(int row);
    void btn_CharacterSetSelectFileClick();
    void btn_CharacterSetDownSingleClick();
    void btn_CharacterSetDownAllClick();
    void btn_FormatClick();

  private:
    std::unique_ptr<::Ui::ServiceTab> ui_;
    TabContext& context_;
    TabCommands& commands_;
};

}  // namespace zoptra

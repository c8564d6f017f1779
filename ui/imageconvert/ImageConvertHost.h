#pragma once
// What the image conversion dialog needs of the window that opens it: the tool's message box
// and its two file dialogs. The main window passes its own; tests answer them.

#include <QString>

class QWidget;

namespace zoptra {

class ImageConvertHost {
  public:
    virtual ~ImageConvertHost() = default;

    // The tool's message box with the error icon.
    virtual void ShowError(const QString& text) = 0;

    // A picture open dialog with the given filter (Qt form, ";;" between entries); an empty
    // result means cancelled.
    virtual QString ChooseOpenPicture(const QString& filter) = 0;

    // A picture save dialog starting at fileName with the given filter; no extension is added.
    // An empty result means cancelled.
    virtual QString ChooseSavePicture(const QString& fileName, const QString& filter) = 0;
};

// Real message box and file dialogs over parent (caption "Zoptra").
class WidgetImageConvertHost : public ImageConvertHost {
  public:
    explicit WidgetImageConvertHost(QWidget* parent) : parent_(parent) {}
    void ShowError(const QString& text) override;
    QString ChooseOpenPicture(const QString& filter) override;
    QString ChooseSavePicture(const QString& fileName, const QString& filter) override;

  private:
    QWidget* parent_;
};

}  // namespace zoptra
